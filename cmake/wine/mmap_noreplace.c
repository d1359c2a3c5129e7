/* Preloaded into 32-bit Wine when the machine runs 32-bit x86 code through
 * the user-mode emulator qemu-i386 (a kernel without 32-bit support).
 *
 * Wine claims address ranges with mmap and MAP_FIXED_NOREPLACE: "this range
 * or nothing". The emulator of Debian 12 does not know the flag and treats
 * the address as a hint; when it places the mapping elsewhere, Wine gives it
 * back and tries both halves of the range, down to 64 KiB pieces. Over the
 * upper 2 GiB that is tens of thousands of slow calls, about a minute for
 * every Wine process. Here the flag gets its kernel meaning back: the range
 * is mapped with MAP_FIXED when no mapping of the process meets it (as the
 * emulator lists them in /proc/self/maps), and fails with EEXIST otherwise.
 *
 * Built without the C library's headers (a 64-bit machine need not have the
 * 32-bit ones): the few declarations are below, and the library is linked
 * against the 32-bit libc.so.6 that Wine itself uses. */

typedef unsigned int size_t;
typedef long long off64_t;
typedef unsigned long long address_t;

extern int *__errno_location(void);
extern void *dlsym(void *, const char *);
extern int open(const char *, int, ...);
extern int read(int, void *, size_t);
extern int close(int);

#define RTLD_NEXT ((void *)-1)
#define MAP_FAILED ((void *)-1)
#define MAP_FIXED 0x10
#define MAP_FIXED_NOREPLACE 0x100000
#define O_RDONLY 0
#define EEXIST 17

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/* True when no line "start-end ..." of /proc/self/maps meets [low, high). */
static int range_is_free(address_t low, address_t high) {
  static char chunk[4096];
  address_t start = 0, end = 0;
  int field = 0; /* 0: start, 1: end, 2: the rest of the line */
  int met = 0;
  int fd = open("/proc/self/maps", O_RDONLY);
  if (fd < 0) return 0;
  for (int got; !met && (got = read(fd, chunk, sizeof chunk)) > 0;) {
    for (int i = 0; i < got && !met; ++i) {
      const char c = chunk[i];
      const int digit = hex_digit(c);
      if (c == '\n') {
        field = 0;
        start = end = 0;
      } else if (field == 0) {
        if (c == '-') field = 1;
        else if (digit >= 0) start = start * 16 + digit;
      } else if (field == 1) {
        if (digit >= 0) {
          end = end * 16 + digit;
        } else {
          field = 2;
          met = start < high && low < end;
        }
      }
    }
  }
  close(fd);
  return !met;
}

typedef void *(*mmap64_function)(void *, size_t, int, int, int, off64_t);

void *mmap64(void *address, size_t length, int protection, int flags, int fd,
             off64_t offset) {
  static mmap64_function system_mmap64;
  if (system_mmap64 == 0)
    system_mmap64 = (mmap64_function)dlsym(RTLD_NEXT, "mmap64");
  if (flags & MAP_FIXED_NOREPLACE) {
    const address_t low = (unsigned long)address;
    if (!range_is_free(low, low + length)) {
      *__errno_location() = EEXIST;
      return MAP_FAILED;
    }
    flags = (flags & ~MAP_FIXED_NOREPLACE) | MAP_FIXED;
  }
  return system_mmap64(address, length, protection, flags, fd, offset);
}

void *mmap(void *address, size_t length, int protection, int flags, int fd,
           long offset) {
  return mmap64(address, length, protection, flags, fd, offset);
}
