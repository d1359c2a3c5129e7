// The run of the process: its state, the run-time error stop and the exit.
#pragma once

#include <cstdint>

// The record a routine keeps on the stack while it runs: the link to its
// caller's record and the return address into the caller. A caller's record
// lies at a higher address than its callee's.
struct FrameRecord {
  const FrameRecord* link;
  const void* return_address;
};

// The frame record of the routine that called the one this is inlined into:
// the link held in that routine's own record, which it keeps because every
// routine keeps one.
[[gnu::always_inline]] inline const FrameRecord* caller_frame_record() {
  return static_cast<const FrameRecord*>(__builtin_frame_address(0))->link;
}

extern std::uint16_t error_code;
extern const void* error_address;  // the report is written only when set
extern const FrameRecord* error_frame;
extern std::int32_t exit_code;

// Stops the run: records the error (only the low 16 bits of the code count)
// and leaves through finish_run.
[[noreturn]] void run_error(std::uint32_t code, const void* address,
                            const FrameRecord* frame);

// The only way out of the process: the report when an error was recorded,
// the write-out of the output streams, then the exit with exit_code.
[[noreturn]] void finish_run();
