// POSIX implementation of the platform interface (Linux on every processor;
// what differs by processor is in its home, arch/<name>/processor.cpp).
//
// Standard handles are the descriptors 0, 1 and 2. Reads and writes are
// retried when a signal interrupts them, and wait when a non-blocking
// descriptor has nothing for them yet (see retry_after); a write goes on
// with the rest of its bytes after a partial count, so that like WriteFile
// it writes all of them or fails. Failures are reported as the Windows error
// code that the same failure has there. Standard input on a terminal reads
// as a console does (see read_terminal).
//
// A process inherits more than its handles: a signal mask, signal actions,
// resource limits, descriptor flags. What the run depends on is made true at
// start (mark_console_program, set_fault_filter) instead of assumed.
#include "platform/platform.h"
#include "platform/frame_model.h"
#include "platform/posix/processor.h"
#include "platform/posix/sanitized_stack.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <ctime>

extern "C" const char __ehdr_start;  // first byte of the loaded executable

namespace platform {
namespace {

std::uint32_t last_error_code = 0;

// errno to the Windows error code of the same failure; anything not listed
// is a general failure (31). A failed read stops the run with the code the
// stream layer makes of it (io_result_from_os_error: 30 and 31 become 161
// and 162), a failed write with 101 whatever the code. The manual's EXIT
// STATUS and the README give this table too, with where each code can
// surface. EAGAIN is no failure: retry_after waits it out.
std::uint32_t windows_error_from_errno(int error) {
  switch (error) {
    case ENOENT: return 2;     // file not found
    case EBADF: return 6;      // invalid handle: closed, or not for reading
    case ENOMEM: return 8;     // not enough memory
    case EACCES:
    case EPERM: return 5;      // access denied
    case EISDIR: return 1;     // invalid function: a directory cannot be read
    case EIO: return 30;       // read fault: a terminal that hung up (161)
    case ENOSPC: return 112;   // disk full: a write (101)
    case EPIPE: return 109;    // broken pipe: a write (101)
    case EINVAL: return 87;    // invalid parameter: a descriptor not for reads
    default: return 31;        // general failure (162)
  }
}

void fail_with(int error) { last_error_code = windows_error_from_errno(error); }

struct sigaction action_of(void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  return action;
}

template <int N>
sigset_t set_of(const int (&signals)[N]) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  return set;
}

// The signals a write raises where it fails: SIGPIPE into a pipe without a
// reader, SIGXFSZ beyond the file-size limit.
constexpr int write_signals[] = {SIGPIPE, SIGXFSZ};

}  // namespace

// Either signal would end the process where its write should fail (EPIPE,
// EFBIG) and stop the run with 101. Each is ignored and blocked, whatever
// the parent left: either one alone makes it harmless, and a sandbox may
// refuse one of the two calls (a blocked signal stays pending, unseen).
void mark_console_program() {
  const sigset_t blocked = set_of(write_signals);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  const struct sigaction ignored = action_of(SIG_IGN);
  for (int signal : write_signals) sigaction(signal, &ignored, nullptr);
}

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

namespace {

// The sleeps of a wait that poll refuses: from 1 ms, doubling, to 50 ms, so
// that a key typed after a long pause is still taken at once, and a long
// pause costs some twenty wake-ups a second.
constexpr long first_nap_nanoseconds = 1000000;
constexpr long longest_nap_nanoseconds = 50000000;

// One wait of a read or write that found its descriptor not ready; `nap`
// is the sleep of the next wait that poll refuses, kept by the caller for
// as long as it retries.
//
// poll sleeps until the descriptor is ready. It needs a descriptor slot,
// though: under an open-file limit of 0 it refuses every call (EINVAL), and
// a sandbox may refuse it altogether. The wait then sleeps instead, a
// little longer each time, and the caller tries again: the run never spins,
// and never stops where a blocking handle would have waited. A signal may
// end either wait early; the caller tries again all the same.
void wait_until_ready(int descriptor, short ready_for, long& nap) {
  pollfd request{descriptor, ready_for, 0};
  if (poll(&request, 1, -1) >= 0 || errno == EINTR) return;
  const timespec pause{0, nap};
  nanosleep(&pause, nullptr);
  nap = nap < longest_nap_nanoseconds / 2 ? nap * 2 : longest_nap_nanoseconds;
}

// A descriptor may be non-blocking (O_NONBLOCK belongs to the open file,
// which a parent shares with the program and may have set): where a read or
// write would wait, it answers EAGAIN instead. The wait is made here, until
// the descriptor is ready, so that every handle behaves as a blocking one.
// The flag itself is left alone: the parent still uses the open file.
// True when the call may be retried; false, with the reason recorded, when
// it failed otherwise.
bool retry_after(int error, int descriptor, short ready_for, long& nap) {
  if (error == EAGAIN || error == EWOULDBLOCK) {
    wait_until_ready(descriptor, ready_for, nap);
    return true;
  }
  if (error == EINTR) return true;
  fail_with(error);
  return false;
}

bool read_descriptor(int descriptor, void* buffer, std::uint32_t size,
                     std::uint32_t& delivered) {
  delivered = 0;
  long nap = first_nap_nanoseconds;
  for (;;) {
    ssize_t got = read(descriptor, buffer, size);
    if (got >= 0) {
      delivered = static_cast<std::uint32_t>(got);
      return true;
    }
    if (!retry_after(errno, descriptor, POLLIN, nap)) return false;
  }
}

// Standard input on a terminal, examined at its first read. The terminal
// keeps the user's settings: Enter ends a line with LF (with CR in raw
// mode), Ctrl-D ends input for one read, Ctrl-Z suspends the program.
struct TerminalInput {
  bool examined;
  bool is_terminal;
  bool ended;  // a read has returned end of input
};
TerminalInput terminal_input = {false, false, false};

bool is_terminal_input(Handle handle) {
  if (handle != STDIN_FILENO) return false;
  if (!terminal_input.examined) {
    terminal_input.is_terminal = isatty(STDIN_FILENO) != 0;
    terminal_input.examined = true;
  }
  return terminal_input.is_terminal;
}

// A terminal read as a console delivers its lines: a line that ends in LF
// ends in CR LF, and the end of input lasts for the rest of the run, as a
// file's end does. A line arrives whole with its CR LF: the terminal is
// asked for one byte fewer than the buffer holds, which leaves room for the
// CR (a line longer than that arrives over several reads, its line break
// with the last). A one-byte read has no room and passes its byte as it is.
//
// In raw mode (a terminal that a tool left raw) Enter sends a lone CR, and a
// read returns as soon as keys were typed. A CR that ends what a read
// returned is the end of a typed line, so it too ends in CR LF: the stream
// layer would otherwise read once more for the LF that may follow a CR, and
// every line would end one keystroke late. (A pipe or file keeps that rule:
// there the LF of a CR LF may arrive with the next read.)
bool read_terminal(void* buffer, std::uint32_t size,
                   std::uint32_t& delivered) {
  delivered = 0;
  if (terminal_input.ended) return true;
  const std::uint32_t asked = size > 1 ? size - 1 : size;
  if (!read_descriptor(STDIN_FILENO, buffer, asked, delivered)) return false;
  if (delivered == 0) {
    terminal_input.ended = true;
    return true;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  const unsigned char last = bytes[delivered - 1];
  if (delivered < size && (last == '\n' || last == '\r')) {
    bytes[delivered - 1] = '\r';
    bytes[delivered] = '\n';
    ++delivered;
  }
  return true;
}

}  // namespace

bool read_file(Handle handle, void* buffer, std::uint32_t size,
               std::uint32_t& delivered) {
  if (is_terminal_input(handle)) return read_terminal(buffer, size, delivered);
  return read_descriptor(static_cast<int>(handle), buffer, size, delivered);
}

bool write_file(Handle handle, const void* bytes, std::uint32_t count,
                std::uint32_t& written) {
  written = 0;
  const int descriptor = static_cast<int>(handle);
  const char* next = static_cast<const char*>(bytes);
  long nap = first_nap_nanoseconds;
  while (written < count) {
    ssize_t put = write(descriptor, next + written, count - written);
    if (put > 0) {
      written += static_cast<std::uint32_t>(put);
    } else if (put == 0) {
      fail_with(EIO);
      return false;
    } else if (!retry_after(errno, descriptor, POLLOUT, nap)) {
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


// ---------------------------------------------------------------- processor faults
//
// The filter runs in a handler of SIGFPE, SIGSEGV, SIGBUS and SIGILL, on the
// thread that faulted. The handler describes the interrupted thread by its
// saved registers and the Windows exception code of the fault; when the
// filter lets the thread go on, the handler writes the instruction and stack
// pointers back into the saved context and returns, and the thread resumes
// there. When the filter passes the fault on, the handler restores the
// signal's default action and returns: the faulting instruction runs again,
// faults again, and the process ends the system's way.
//
// The signal mask carries over exec: a parent may have blocked these
// signals, and a fault whose signal is blocked ends the process whatever its
// action. Installing the handler unblocks them.

namespace {

FaultFilter fault_filter = nullptr;

constexpr int memory_fault_signals[] = {SIGSEGV, SIGBUS};
constexpr int other_fault_signals[] = {SIGFPE, SIGILL};

// True while the handler takes the memory faults: only then may a guarded
// copy (read_own_memory) let a load fault.
bool memory_faults_handled = false;

// The handler runs on a stack of its own, so that a thread that has used up
// its stack can still be handled.
alignas(16) unsigned char signal_stack[64 * 1024];

// A fault's continuation and the end of the run go on here, not on the
// thread's own stack, which may be at its end: a stack overflow, or any
// fault or stop in the last bytes a parent's small stack limit leaves. (A
// Windows thread that overflowed its stack goes on in the last pages the
// system keeps for it.) Held statically; nothing is allocated.
alignas(16) unsigned char reserve_stack[64 * 1024];

// A memory fault this close to the stack pointer is a stack that has run
// into its limit. Frames larger than this are not expected.
constexpr std::uintptr_t stack_overflow_reach = 64 * 1024;

std::uint32_t float_exception_code(const siginfo_t& info,
                                   const ucontext_t& context) {
  switch (info.si_code) {
    case FPE_INTDIV: return status_integer_divide_by_zero;
    case FPE_INTOVF: return status_integer_overflow;
    case FPE_FLTDIV: return status_float_divide_by_zero;
    case FPE_FLTOVF: return status_float_overflow;
    case FPE_FLTUND: return status_float_underflow;
    case FPE_FLTRES: return status_float_inexact_result;
    case FPE_FLTSUB: return status_array_bounds_exceeded;
    case FPE_FLTINV: {
      // An overflow or underflow of the x87 register stack is reported as
      // an invalid operation with the stack-fault flag set.
      if (processor::is_float_stack_fault(context)) {
        return status_float_stack_check;
      }
      return status_float_invalid_operation;
    }
    default:  // the system could not tell which exception it was
      return status_float_multiple_traps;
  }
}

std::uint32_t memory_exception_code(const siginfo_t& info,
                                    std::uintptr_t stack_pointer) {
  const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
  const std::uintptr_t distance = address < stack_pointer
                                      ? stack_pointer - address
                                      : address - stack_pointer;
  return distance <= stack_overflow_reach ? status_stack_overflow
                                          : status_access_violation;
}

std::uint32_t exception_code(int signal, const siginfo_t& info,
                             const ucontext_t& context,
                             std::uintptr_t stack_pointer) {
  switch (signal) {
    case SIGFPE: return float_exception_code(info, context);
    case SIGILL:
      return info.si_code == ILL_PRVOPC ? status_privileged_instruction
                                        : status_illegal_instruction;
    default: return memory_exception_code(info, stack_pointer);
  }
}

// Every thread's stack lies in the one flat address space (a flat segment on
// x86-64), so there is no foreign stack segment to guard against. The entry
// and every fault report the same selector, and the filter's comparison
// never passes a fault on.
constexpr std::uint32_t flat_stack_segment = 0;

// The system's own handling: the default action of the signal. A fault
// recurs when the handler returns; a signal that a process sent is sent
// again, and arrives once the handler has returned.
void pass_on(int signal, const siginfo_t& info) {
  const struct sigaction defaults = action_of(SIG_DFL);
  sigaction(signal, &defaults, nullptr);
  if (info.si_code <= 0) raise(signal);
}

// Where a guarded copy (read_own_memory) goes on when one of its loads
// faults; null while no such copy runs.
sigjmp_buf* volatile guarded_copy_recovery = nullptr;

bool is_memory_fault(int signal) {
  return signal == SIGSEGV || signal == SIGBUS;
}

void on_fault_signal(int signal, siginfo_t* info, void* raw_context) {
  if (guarded_copy_recovery != nullptr && is_memory_fault(signal)) {
    siglongjmp(*guarded_copy_recovery, 1);
  }
  auto& context = *static_cast<ucontext_t*>(raw_context);
  // A signal that a process sent (si_code 0 or below) is no processor fault.
  if (fault_filter == nullptr || info->si_code <= 0) {
    pass_on(signal, *info);
    return;
  }
  FaultContext fault;
  processor::read_registers(context, fault);
  // An illegal instruction and an arithmetic fault name the faulting
  // instruction in the signal itself; the saved context of some processors
  // has already moved past it (IBM Z), where other faults leave it at it.
  if (signal == SIGILL || signal == SIGFPE) {
    fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(info->si_addr);
  }
  fault.exception_code =
      exception_code(signal, *info, context, fault.stack_pointer);
  fault.stack_segment = flat_stack_segment;
  if (fault_filter(fault) != continue_execution) {
    pass_on(signal, *info);
    return;
  }
  processor::write_registers(fault, context);
}

// The action of every fault signal while the filter is installed. A memory
// fault is not held back while the handler runs (SA_NODEFER): the filter's
// prefetch check reads the faulting address through a guarded copy, whose
// own fault must reach the handler too. With nothing else masked, leaving
// the handler by siglongjmp leaves the signal mask as it was at the fault.
struct sigaction fault_action() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = on_fault_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  return action;
}

void set_signal_stack(bool in_use) {
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  stack.ss_flags = in_use ? 0 : SS_DISABLE;
  sigaltstack(&stack, nullptr);
}

// The action for both signals, which are then unblocked; false when either
// call is refused.
bool handle(const int (&signals)[2], const struct sigaction& action) {
  bool installed = true;
  for (int signal : signals) {
    installed = sigaction(signal, &action, nullptr) == 0 && installed;
  }
  const sigset_t unblocked = set_of(signals);
  return sigprocmask(SIG_UNBLOCK, &unblocked, nullptr) == 0 && installed;
}

void restore_default(const int (&signals)[2]) {
  const struct sigaction defaults = action_of(SIG_DFL);
  for (int signal : signals) sigaction(signal, &defaults, nullptr);
}

bool on_reserve_stack(std::uintptr_t address) {
  const auto bottom = reinterpret_cast<std::uintptr_t>(reserve_stack);
  return address > bottom && address <= bottom + sizeof reserve_stack;
}

std::uintptr_t reserve_stack_top() {
  return reinterpret_cast<std::uintptr_t>(reserve_stack) + sizeof reserve_stack;
}

// What call_on_reserve_stack calls, once the thread runs there.
void (*routine_on_reserve_stack)() = nullptr;

[[noreturn]] void enter_reserve_stack() {
  complete_stack_switch();
  routine_on_reserve_stack();
  __builtin_trap();
}

}  // namespace

bool set_fault_filter(FaultFilter filter) {
  fault_filter = filter;
  if (filter == nullptr) {
    memory_faults_handled = false;
    restore_default(memory_fault_signals);
    restore_default(other_fault_signals);
    set_signal_stack(false);
    return true;
  }
  // Where the signal stack is refused the handler runs on the thread's own
  // stack; only a stack overflow then goes unhandled.
  set_signal_stack(true);
  const struct sigaction action = fault_action();
  memory_faults_handled = handle(memory_fault_signals, action);
  const bool others_handled = handle(other_fault_signals, action);
  return memory_faults_handled && others_handled;
}

std::uint32_t stack_segment() { return flat_stack_segment; }

namespace {

// Where the thread last left its own stack for the reserve stack: the
// stack pointer of the fault, or the frame of the stop, that left it. Every
// frame record of the run on the thread's stack lies above it.
std::uintptr_t thread_stack_left_at = 0;

// Above every frame record of the run (mark_run_stack_top).
std::uintptr_t run_stack_top = 0;

}  // namespace

// A fault while the end of the run already uses the reserve stack (during
// the report) goes on below the interrupted code there, whose frames stay
// as they are.
void divert_into(FaultContext& fault, void (*routine)()) {
  std::uintptr_t top = reserve_stack_top();
  if (on_reserve_stack(fault.stack_pointer)) {
    top = fault.stack_pointer - processor::red_zone;
  } else {
    thread_stack_left_at = fault.stack_pointer;
  }
  frame_model::enter_as_call(fault, top, routine);
}

void call_on_reserve_stack(void (*routine)()) {
  const auto here =
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (on_reserve_stack(here)) {
    routine();
    __builtin_trap();
  }
  thread_stack_left_at = here;
  routine_on_reserve_stack = routine;
  announce_stack_switch(reserve_stack, sizeof reserve_stack);
  processor::call_on_stack(reserve_stack_top(), enter_reserve_stack);
}

void mark_run_stack_top(std::uintptr_t top) { run_stack_top = top; }

// The reserve stack is the program's own. On the thread's stack, the
// caller's own frame bounds the records from below while it runs there; on
// the reserve stack (the report, after a stop), where the thread left its
// stack does.
bool on_run_stack(std::uintptr_t address, std::uintptr_t size) {
  const std::uintptr_t end = address + size;
  if (end < address) return false;
  const auto bottom = reinterpret_cast<std::uintptr_t>(reserve_stack);
  if (address >= bottom && end <= reserve_stack_top()) return true;
  const std::uintptr_t here = frame_model::current_frame();
  const std::uintptr_t low =
      on_reserve_stack(here) ? thread_stack_left_at : here;
  return low != 0 && address >= low && end <= run_stack_top;
}

// ------------------------------------------------------- reading own memory
//
// The prefetch check reads the instruction bytes at a faulting address,
// which may lie anywhere, even where nothing is mapped: the read must answer
// "not readable" instead of faulting. (The backtrace needs none of this: it
// reads only the run's own stack, on_run_stack.) A system call that copies
// from the process's own memory would do, but container sandboxes commonly
// deny those calls to an unprivileged process. The copy here is guarded by
// the program's own fault handler instead: a load that faults makes the
// handler resume the copy's failure path. That needs no system call while
// the handler is installed (the whole run), and answers the same inside a
// sandbox and out. Where the handler could not be installed (a sandbox that
// refuses the calls), no fault reaches the filter, so the run never asks; a
// caller outside the run (a test) gets the system's copy, and where that is
// refused too, nothing counts as readable.

namespace {

// Every load is a volatile byte load made here, inside the guard, and none
// is checked by the sanitizers, whose checks would report a null or wild
// address instead of letting it fault.
[[gnu::no_sanitize("address", "undefined")]] void copy_guarded_bytes(
    std::uintptr_t address, void* buffer, std::uint32_t size) {
  const auto* from = reinterpret_cast<const volatile unsigned char*>(address);
  auto* to = static_cast<unsigned char*>(buffer);
  for (std::uint32_t i = 0; i < size; ++i) to[i] = from[i];
}

// Outside the run (no filter installed) the handler serves the copy alone,
// for as long as it lasts, and the earlier actions come back after it.
class MemoryFaultsHandled {
 public:
  MemoryFaultsHandled() : handled_(memory_faults_handled) {
    if (fault_filter != nullptr) return;
    const struct sigaction action = fault_action();
    segv_borrowed_ = sigaction(SIGSEGV, &action, &earlier_segv_) == 0;
    bus_borrowed_ = sigaction(SIGBUS, &action, &earlier_bus_) == 0;
    handled_ = segv_borrowed_ && bus_borrowed_;
  }
  ~MemoryFaultsHandled() {
    if (segv_borrowed_) sigaction(SIGSEGV, &earlier_segv_, nullptr);
    if (bus_borrowed_) sigaction(SIGBUS, &earlier_bus_, nullptr);
  }
  MemoryFaultsHandled(const MemoryFaultsHandled&) = delete;
  MemoryFaultsHandled& operator=(const MemoryFaultsHandled&) = delete;

  bool handled() const { return handled_; }

 private:
  bool handled_;
  bool segv_borrowed_ = false;
  bool bus_borrowed_ = false;
  struct sigaction earlier_segv_;
  struct sigaction earlier_bus_;
};

// The system's copy fails, instead of faulting, on memory it cannot read.
bool copy_through_system(std::uintptr_t address, void* buffer,
                         std::uint32_t size) {
  iovec local{buffer, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) ==
         static_cast<ssize_t>(size);
}

}  // namespace

bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size) {
  const MemoryFaultsHandled guard;
  if (!guard.handled()) return copy_through_system(address, buffer, size);
  sigjmp_buf recovery;
  if (sigsetjmp(recovery, 0) != 0) {
    guarded_copy_recovery = nullptr;
    return false;
  }
  guarded_copy_recovery = &recovery;
  copy_guarded_bytes(address, buffer, size);
  guarded_copy_recovery = nullptr;
  return true;
}

}  // namespace platform
