// POSIX implementation of the platform interface (Linux x86-64).
//
// Standard handles are the descriptors 0, 1 and 2. Reads and writes are
// retried when a signal interrupts them; a write goes on with the rest of
// its bytes after a partial count, so that like WriteFile it writes all of
// them or fails. Failures are reported as the Windows error code that the
// same failure has there.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

extern "C" const char __ehdr_start;  // first byte of the loaded executable

namespace platform {
namespace {

std::uint32_t last_error_code = 0;

// errno to the Windows error code of the same failure. Anything not listed
// is a general failure (31), which the stream layer reports as 162.
std::uint32_t windows_error_from_errno(int error) {
  switch (error) {
    case ENOENT: return 2;     // file not found
    case EBADF: return 6;      // invalid handle
    case ENOMEM: return 8;     // not enough memory
    case EACCES:
    case EPERM: return 5;      // access denied
    case EISDIR: return 1;     // invalid function: a directory cannot be read
    case EIO: return 30;       // read fault
    case ENOSPC: return 112;   // disk full
    case EPIPE: return 109;    // broken pipe
    case EINVAL: return 87;    // invalid parameter
    case EAGAIN: return 232;   // no data: a non-blocking handle has none yet
    default: return 31;        // general failure
  }
}

void fail_with(int error) { last_error_code = windows_error_from_errno(error); }

}  // namespace

void mark_console_program() { std::signal(SIGPIPE, SIG_IGN); }

Handle standard_handle(StandardHandle which) {
  switch (which) {
    case StandardHandle::input: return STDIN_FILENO;
    case StandardHandle::output: return STDOUT_FILENO;
    case StandardHandle::error: return STDERR_FILENO;
  }
  return -1;
}

bool is_character_device(Handle handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) != 0) return false;
  return S_ISCHR(status.st_mode);
}

bool read_file(Handle handle, void* buffer, std::uint32_t size,
               std::uint32_t& delivered) {
  delivered = 0;
  for (;;) {
    ssize_t got = read(static_cast<int>(handle), buffer, size);
    if (got >= 0) {
      delivered = static_cast<std::uint32_t>(got);
      return true;
    }
    if (errno != EINTR) {
      fail_with(errno);
      return false;
    }
  }
}

bool write_file(Handle handle, const void* bytes, std::uint32_t count,
                std::uint32_t& written) {
  written = 0;
  const char* next = static_cast<const char*>(bytes);
  while (written < count) {
    ssize_t put = write(static_cast<int>(handle), next + written,
                        count - written);
    if (put > 0) {
      written += static_cast<std::uint32_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      fail_with(put < 0 ? errno : EIO);
      return false;
    }
  }
  return true;
}

std::uint32_t last_error() { return last_error_code; }

bool console_mode(Handle handle) { return isatty(static_cast<int>(handle)); }

// A terminal has no output code page of its own; the stream layer's rule for
// short writes on Unicode consoles never applies, since write_file above
// never reports a short count as success.
std::uint32_t console_output_code_page() { return 0; }

std::uint32_t report_address(const void* code_address) {
  constexpr std::uintptr_t image_base = 0x00400000;
  std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(code_address) -
                          reinterpret_cast<std::uintptr_t>(&__ehdr_start);
  return static_cast<std::uint32_t>(image_base + offset);
}

// The exit status keeps 8 bits: a code above 255 ends the run with 255, so
// that no failure can come out as 0 (success) or as a smaller, other code.
void exit_process(std::uint32_t code) {
  _exit(code > 255 ? 255 : static_cast<int>(code));
}

}  // namespace platform
