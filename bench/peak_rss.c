/* peak_rss IN OUT PROGRAM [ARGS...]: runs PROGRAM with standard input from
   IN and standard output to OUT, and prints the peak resident memory of
   that process in KiB (the kernel's ru_maxrss). This launcher is static and
   small, and the child is started by vfork, so no memory of a larger parent
   is counted for the child. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: peak_rss IN OUT PROGRAM [ARGS...]\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    perror("peak_rss");
    return 2;
  }
  const pid_t child = vfork();
  if (child == 0) {
    dup2(in, 0);
    dup2(out, 1);
    close(in);
    close(out);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  if (child < 0) {
    perror("peak_rss");
    return 2;
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) {
    perror("peak_rss");
    return 2;
  }
  printf("%ld %d\n", usage.ru_maxrss,
         WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
