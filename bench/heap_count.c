/* Counts the heap allocations of a whole run. Linked into a copy of the
   calculator (the same objects and libraries as the program), it replaces
   the C library's allocator with a counting one over a static arena, and,
   through the linker's wrapping of _exit, reports the counts on standard
   error as the process ends:
     heap allocations: start-up N, run M
   "start-up" are the C library's own allocations before the program's
   constructors run; "run" is everything from there to the exit, the
   program's own code included. */
#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <unistd.h>

enum { arena_size = 1 << 20, header = 16 };

static _Alignas(16) unsigned char arena[arena_size];
static size_t arena_used;
static unsigned long start_up_allocations;
static unsigned long run_allocations;
static int running;

static void* take(size_t size) {
  if (running) {
    ++run_allocations;
  } else {
    ++start_up_allocations;
  }
  const size_t start = (arena_used + 15) & ~(size_t)15;
  if (size > arena_size - header - start) {
    errno = ENOMEM;
    return NULL;
  }
  arena_used = start + header + size;
  memcpy(arena + start, &size, sizeof size);
  return arena + start + header;
}

void* malloc(size_t size) { return take(size); }

void free(void* block) { (void)block; }

void* calloc(size_t count, size_t size) {
  if (size != 0 && count > (size_t)-1 / size) {
    errno = ENOMEM;
    return NULL;
  }
  void* block = take(count * size);
  if (block != NULL) memset(block, 0, count * size);
  return block;
}

void* realloc(void* old, size_t size) {
  void* block = take(size);
  if (block != NULL && old != NULL) {
    size_t old_size;
    memcpy(&old_size, (unsigned char*)old - header, sizeof old_size);
    memcpy(block, old, old_size < size ? old_size : size);
  }
  return block;
}

__attribute__((constructor)) static void start_counting(void) { running = 1; }

static void put_text(const char* text) {
  (void)!write(2, text, strlen(text));
}

static void put_count(unsigned long count) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  do {
    digits[--i] = (char)('0' + count % 10);
    count /= 10;
  } while (count != 0);
  put_text(digits + i);
}

void __real__exit(int code) __attribute__((noreturn));

void __wrap__exit(int code) {
  put_text("heap allocations: start-up ");
  put_count(start_up_allocations);
  put_text(", run ");
  put_count(run_allocations);
  put_text("\n");
  __real__exit(code);
}
