// What a parent leaves behind, against the handling of faults and stops on
// POSIX: fault signals blocked (the signal mask carries over exec), and a
// stack at its end (a parent's small stack limit). Each run in a child
// process, which must end with exactly one report and its own code.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include "console/text_stream.h"
#include "fpu/extended.h"
#include "fpu/tests/processor_faults.h"
#include "fpu/tests/stopped_run.h"
#include "platform/posix/sanitized_stack.h"

namespace {

using ::testing::ExitedWithCode;

volatile double zero = 0.0;

void divide_by_zero() {
  deliver_pending_exception(Extended(1) / Extended(zero));
}

void stack_overflow() { recurse(0); }

// An I/O stop of the dialogue: the run ends through io_check.
void invalid_number() {
  io_result = io_invalid_number;
  io_check();
}

struct Stop {
  const char* name;
  void (*run)();
  int code;
};

// The fault signals of the handler, and the signals of a failing write.
void block_inherited_signals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGPIPE, SIGXFSZ}) {
    sigaddset(&blocked, signal);
  }
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
}

TEST(BlockedFaultSignals, EveryFaultStillStopsWithItsOwnCode) {
  const Stop faults[] = {
      {"a division by zero of the arithmetic", divide_by_zero, 200},
      {"a write through null", write_through_null, 216},
      {"an illegal instruction", illegal_instruction, 216},
      {"a stack overflow", stack_overflow, 202},
  };
  for (const Stop& fault : faults) {
    EXPECT_EXIT((block_inherited_signals(), start_run(), fault.run()),
                ExitedWithCode(fault.code), report_of(fault.code))
        << fault.name;
  }
}

// Bytes of stack left to the routine above its limit: room for its own
// frame and a dozen calls of a few words each beyond the least frame of
// the processor (160 bytes on IBM Z), none for a report. The address
// sanitizer's own runtime needs some 4 KiB more there (it runs at every
// call that does not return, and when told of the stack switch); its build
// leaves it that.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t sanitizer_room = 4096;
#else
constexpr std::size_t sanitizer_room = 0;
#endif
constexpr std::size_t stack_room =
    12 * (48 + frame_model::minimum_frame) + sanitizer_room;

void (*routine_at_stack_end)() = nullptr;

void enter_stack_end() {
  platform::complete_stack_switch();
  routine_at_stack_end();
}

// Runs `routine`, which must not return, on a stack of its own whose limit
// is an inaccessible page `stack_room` bytes below its start, as a thread
// runs whose parent set a small stack limit. That stack is the run's: the
// backtrace reads no record above its start. The pages above the guard
// hold the whole of it (with the sanitizer's room it is more than a page):
// what lies beyond the mapping is not the test's to write.
void run_at_stack_end(void (*routine)()) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t stack_pages = (stack_room + page - 1) / page;
  void* pages = mmap(nullptr, (1 + stack_pages) * page,
                     PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                     0);
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(pages, page, PROT_NONE), 0);
  static ucontext_t caller;
  static ucontext_t at_end;
  ASSERT_EQ(getcontext(&at_end), 0);
  at_end.uc_stack.ss_sp = static_cast<char*>(pages) + page;
  at_end.uc_stack.ss_size = stack_room;
  at_end.uc_link = nullptr;
  routine_at_stack_end = routine;
  makecontext(&at_end, enter_stack_end, 0);
  platform::mark_run_stack_top(
      reinterpret_cast<std::uintptr_t>(at_end.uc_stack.ss_sp) + stack_room);
  platform::announce_stack_switch(at_end.uc_stack.ss_sp, stack_room);
  swapcontext(&caller, &at_end);
}

// The report and the end of the run need more stack than is left: they run
// on the reserve stack, and the stop keeps its own code instead of turning
// into a second report of a stack overflow.
TEST(StackAtItsEnd, AStopReportsOnceWithItsOwnCode) {
  const Stop stops[] = {
      {"a processor fault", write_through_null, 216},
      {"a division by zero of the arithmetic", divide_by_zero, 200},
      {"an I/O stop", invalid_number, 106},
  };
  for (const Stop& stop : stops) {
    EXPECT_EXIT((start_run(), run_at_stack_end(stop.run)),
                ExitedWithCode(stop.code), report_of(stop.code))
        << stop.name;
  }
}

}  // namespace
