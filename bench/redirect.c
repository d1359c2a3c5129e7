/* redirect IN OUT PROGRAM [ARGS...]: becomes PROGRAM with standard input
   from IN and standard output to OUT. hyperfine starts whole runs through
   it without a shell; it is static and small, and its own start is the same
   for every program compared. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: redirect IN OUT PROGRAM [ARGS...]\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) {
    perror("redirect");
    return 2;
  }
  close(in);
  close(out);
  execv(argv[3], argv + 3);
  perror("redirect");
  return 127;
}
