// Windows implementation of the platform interface (32-bit x86).
//
// Each operation is the Windows call it is named after. The program is built
// for the console subsystem, so the system gives it a console (or the one of
// the command that started it) and the three standard handles before the
// entry runs; mark_console_program has nothing left to do.
#include "platform/platform.h"
#include "platform/frame_model.h"
#include "platform/win32/committed_memory.h"

#include <windows.h>

#include <cstring>

// The system headers name a compiler intrinsic with a macro of this name,
// which would rename the member of FaultContext.
#undef exception_code

namespace platform {

static_assert(sizeof(Handle) == sizeof(HANDLE), "a Handle holds a HANDLE");

namespace {

HANDLE os_handle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

void mark_console_program() {}

Handle standard_handle(StandardHandle which) {
  const auto number = static_cast<DWORD>(static_cast<std::int32_t>(which));
  return reinterpret_cast<Handle>(GetStdHandle(number));
}

bool is_character_device(Handle handle) {
  return GetFileType(os_handle(handle)) == FILE_TYPE_CHAR;
}

bool read_file(Handle handle, void* buffer, std::uint32_t size,
               std::uint32_t& delivered) {
  DWORD got = 0;
  const BOOL ok = ReadFile(os_handle(handle), buffer, size, &got, nullptr);
  delivered = got;
  return ok != FALSE;
}

bool write_file(Handle handle, const void* bytes, std::uint32_t count,
                std::uint32_t& written) {
  DWORD put = 0;
  const BOOL ok = WriteFile(os_handle(handle), bytes, count, &put, nullptr);
  written = put;
  return ok != FALSE;
}

std::uint32_t last_error() { return GetLastError(); }

bool console_mode(Handle handle) {
  DWORD mode = 0;
  return GetConsoleMode(os_handle(handle), &mode) != FALSE;
}

std::uint32_t console_output_code_page() { return GetConsoleOutputCP(); }

// Code addresses are 32 bits wide, and the image is linked without a dynamic
// base, so it loads at its preferred address in every run.
std::uint32_t report_address(const void* code_address) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code_address));
}

void exit_process(std::uint32_t code) { ExitProcess(code); }

// ---------------------------------------------------------------- processor faults
//
// The filter is the process's unhandled-exception filter: the system calls it
// on the faulting thread when no handler of the thread took the exception.
// The C runtime installs a filter of its own at start-up; ours replaces it.

namespace {

FaultFilter fault_filter = nullptr;

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
  if (fault_filter == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT& context = *exception->ContextRecord;
  FaultContext fault;
  fault.exception_code = exception->ExceptionRecord->ExceptionCode;
  fault.instruction_pointer = context.Eip;
  fault.stack_pointer = context.Esp;
  fault.frame_pointer = context.Ebp;
  fault.link_register = 0;  // x86 keeps return addresses on the stack
  fault.stack_segment = context.SegSs;
  const std::int32_t verdict = fault_filter(fault);
  if (verdict == continue_execution) {
    context.Eip = static_cast<DWORD>(fault.instruction_pointer);
    context.Esp = static_cast<DWORD>(fault.stack_pointer);
  }
  return verdict;
}

}  // namespace

// The call cannot be refused.
bool set_fault_filter(FaultFilter filter) {
  fault_filter = filter;
  SetUnhandledExceptionFilter(filter != nullptr ? on_unhandled_exception
                                                : nullptr);
  return true;
}

std::uint32_t stack_segment() {
  std::uint16_t selector;
  asm volatile("movw %%ss, %0" : "=r"(selector));
  return selector;
}

void divert_into(FaultContext& fault, void (*routine)()) {
  frame_model::enter_as_call(fault, fault.stack_pointer, routine);
}

// A Windows thread's stack is as large as the program's own header says,
// whatever started it, and after an overflow the system keeps its last
// pages for the thread to go on in: no stack of its own is needed.
void call_on_reserve_stack(void (*routine)()) {
  routine();
  __builtin_trap();
}

namespace {

// Above every frame record of the run (mark_run_stack_top).
std::uintptr_t run_stack_top = 0;

}  // namespace

void mark_run_stack_top(std::uintptr_t top) { run_stack_top = top; }

// The run has one stack: a stop's continuation, the report and the end of
// the run go on below the frames of the stopped code. The caller's own
// frame bounds the records from below.
bool on_run_stack(std::uintptr_t address, std::uintptr_t size) {
  const std::uintptr_t end = address + size;
  const std::uintptr_t here = frame_model::current_frame();
  return end >= address && address >= here && end <= run_stack_top;
}

// ReadProcessMemory copies from any address of the process and fails,
// instead of faulting, where a byte cannot be read. Where the call itself is
// refused (a sandbox, an emulator that cannot serve it), the pages are asked
// about instead: the same bytes come back, and an unreadable address gives
// the same answer, so the prefetch check does not depend on the call being
// allowed.
bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size) {
  SIZE_T got = 0;
  const BOOL ok =
      ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(address),
                        buffer, size, &got);
  if (ok != FALSE && got == size) return true;
  return read_committed_memory(address, buffer, size);
}

namespace {

bool is_readable_protection(DWORD protection) {
  constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                             PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                             PAGE_EXECUTE_WRITECOPY;
  return (protection & PAGE_GUARD) == 0 && (protection & readable) != 0;
}

}  // namespace

bool read_committed_memory(std::uintptr_t address, void* buffer,
                           std::uint32_t size) {
  const std::uintptr_t end = address + size;
  if (end < address) return false;  // past the end of the address space
  for (std::uintptr_t next = address; next < end;) {
    MEMORY_BASIC_INFORMATION region;
    const auto at = reinterpret_cast<LPCVOID>(next);
    if (VirtualQuery(at, &region, sizeof region) == 0) return false;
    if (region.State != MEM_COMMIT || !is_readable_protection(region.Protect))
      return false;
    next = reinterpret_cast<std::uintptr_t>(region.BaseAddress) +
           region.RegionSize;
  }
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

}  // namespace platform
