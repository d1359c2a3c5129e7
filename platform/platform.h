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

// Marks the run as a console program. On POSIX this also makes the signals
// a write can raise harmless, whatever the parent left them as: a write into
// a pipe without a reader, or beyond the file-size limit, then fails instead
// of ending the run.
void mark_console_program();

Handle standard_handle(StandardHandle which);

// True when the handle is a character device: a terminal or a device such as
// the null device. A file, a pipe and an invalid handle are not.
bool is_character_device(Handle handle);

// One read of at most `size` bytes. False on failure, with the reason in
// last_error(). Zero bytes delivered with true means end of input.
// Standard input that is a terminal delivers what a console delivers: one
// typed line ending in CR LF per read, and after the end of input nothing
// more.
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

// ---------------------------------------------------------------- processor faults
//
// A processor fault (an exception of the arithmetic, a stray memory access,
// an illegal instruction) goes to one filter, installed for the whole run.
// The filter sees the interrupted thread as a FaultContext and answers
// whether the thread goes on (possibly elsewhere) or the fault goes on to the
// system's own handling, which ends the process without a report. On Windows
// this is the unhandled-exception filter; on POSIX a handler of the fault
// signals that translates each signal into the Windows exception code of
// the same fault.

// Windows exception codes of the faults that the filter tells apart.
constexpr std::uint32_t status_access_violation = 0xC0000005;
constexpr std::uint32_t status_illegal_instruction = 0xC000001D;
constexpr std::uint32_t status_array_bounds_exceeded = 0xC000008C;
constexpr std::uint32_t status_float_denormal_operand = 0xC000008D;
constexpr std::uint32_t status_float_divide_by_zero = 0xC000008E;
constexpr std::uint32_t status_float_inexact_result = 0xC000008F;
constexpr std::uint32_t status_float_invalid_operation = 0xC0000090;
constexpr std::uint32_t status_float_overflow = 0xC0000091;
constexpr std::uint32_t status_float_stack_check = 0xC0000092;
constexpr std::uint32_t status_float_underflow = 0xC0000093;
constexpr std::uint32_t status_integer_divide_by_zero = 0xC0000094;
constexpr std::uint32_t status_integer_overflow = 0xC0000095;
constexpr std::uint32_t status_privileged_instruction = 0xC0000096;
constexpr std::uint32_t status_stack_overflow = 0xC00000FD;
constexpr std::uint32_t status_control_c_exit = 0xC000013A;
constexpr std::uint32_t status_float_multiple_traps = 0xC00002B5;

// The interrupted thread as the filter sees it. The instruction and stack
// pointers (and the link register, where the processor has one) are written
// back when the filter lets the thread go on; the rest is read only.
struct FaultContext {
  std::uint32_t exception_code;
  std::uintptr_t instruction_pointer;
  std::uintptr_t stack_pointer;
  std::uintptr_t frame_pointer;  // the innermost frame record at the fault
  std::uintptr_t link_register;  // ARM: where a call returns to
  std::uint32_t stack_segment;   // zero-extended selector
};

// The filter's answers, valued as on Windows.
constexpr std::int32_t continue_execution = -1;  // resume with the context
constexpr std::int32_t continue_search = 0;      // the system's own handling

using FaultFilter = std::int32_t (*)(FaultContext& fault);

// Installs the filter for every later fault; a null filter removes it.
// False when the system refused to install it (a sandbox that forbids the
// calls): no fault of the arithmetic then reaches the filter, and the run
// must not let one become a fault (checked delivery, fpu/extended.h).
bool set_fault_filter(FaultFilter filter);

// The stack-segment selector of the calling thread, zero-extended; the same
// value a FaultContext of this thread carries.
std::uint32_t stack_segment();

// Makes the interrupted thread enter `routine` as though the routine had been
// called from the interrupted instruction (frame_model::enter_as_call, per
// processor): the interrupted instruction pointer becomes its return
// address, and every other register but the stack and instruction pointers
// (and the link register, where a call sets one) keeps its value at the
// fault, so the routine's caller's frame is the interrupted routine's. The
// routine must not return. Where the platform keeps a reserve stack
// (call_on_reserve_stack), the routine runs on it.
void divert_into(FaultContext& fault, void (*routine)());

// Calls `routine`, which must not return, where the end of the run does not
// depend on what is left of the thread's own stack: on POSIX on a reserve
// stack held by the program (a parent may have set a stack limit that leaves
// the thread next to nothing), below the caller when it already runs there;
// on Windows, whose stack size is the program's own, on the caller's stack.
[[noreturn]] void call_on_reserve_stack(void (*routine)());

// ---------------------------------------------------------------- the run's stack
//
// Every frame record of the run lies on the run's own stack, which is all
// mapped: on the thread's stack between the stack pointer where the run
// stopped (or faulted) and the frame of the routine that entered the run,
// and where the platform keeps one, on the reserve stack. The backtrace
// reads the words of a record only there, with no system call and no
// handler.

// Marks the top of the run's stack: the routine that enters the run calls
// this with the end of its own record (frame_model::record_end), above every
// frame record of the run.
void mark_run_stack_top(std::uintptr_t top);

// True when the `size` bytes at `address` lie on the run's stack: on the
// thread's stack between the lowest point the run has stopped or faulted at
// and the marked top, or on the reserve stack. Nothing lies there before a
// top is marked.
bool on_run_stack(std::uintptr_t address, std::uintptr_t size);

// Copies `size` bytes at `address` of this process into `buffer`. False,
// instead of a fault, when any of them cannot be read. Used where an
// address may lie anywhere, not only on the run's stack: the prefetch check
// reads the instruction bytes at a faulting address.
bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size);

}  // namespace platform
