// The operating system as the calculator sees it.
//
// Every call the program makes to the system goes through these functions;
// one implementation exists per target (posix/, win32/), chosen by the build.
// Their shape follows the Windows calls they stand for, so the stream layer
// above is the same on every target.
#pragma once

#include <cstdint>

namespace platform {

// A file descriptor on POSIX, a HANDLE on Windows (32 bits on the target).
using Handle = std::intptr_t;

// The standard handles, numbered as GetStdHandle numbers them.
enum class StandardHandle : std::int32_t {
  input = -10,
  output = -11,
  error = -12,
};

// Windows error codes that the layers above give a meaning to. On POSIX the
// errno of a failure is translated into the code the same failure has there.
constexpr std::uint32_t error_invalid_handle = 6;
constexpr std::uint32_t error_broken_pipe = 109;

// Marks the run as a console program. On POSIX this also ignores SIGPIPE, so
// that a write into a pipe without a reader fails instead of ending the run.
void mark_console_program();

Handle standard_handle(StandardHandle which);

// True when the handle is a character device: a terminal or a device such as
// the null device. A file, a pipe and an invalid handle are not.
bool is_character_device(Handle handle);

// One read of at most `size` bytes. False on failure, with the reason in
// last_error(). Zero bytes delivered with true means end of input.
bool read_file(Handle handle, void* buffer, std::uint32_t size,
               std::uint32_t& delivered);

// Writes `count` bytes. False on failure, with the reason in last_error();
// `written` tells how many were accepted.
bool write_file(Handle handle, const void* bytes, std::uint32_t count,
                std::uint32_t& written);

// The Windows error code of the last failed call.
std::uint32_t last_error();

// True when the handle is a console (GetConsoleMode succeeds on it).
bool console_mode(Handle handle);

// The output code page of the console; 0 where the system has none.
std::uint32_t console_output_code_page();

// The 32-bit address under which the report names a code address. On a
// 32-bit target it is the address itself; where code addresses are wider it
// is the offset into the executable image plus a fixed base, so that the
// same binary reports the same address in every run.
std::uint32_t report_address(const void* code_address);

[[noreturn]] void exit_process(std::uint32_t code);

}  // namespace platform
