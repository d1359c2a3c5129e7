// The run of the process: its state, the run-time error stop and the exit.
#pragma once

#include <cstdint>

#include "platform/frame_model.h"  // Frame, and where a routine keeps it

extern std::uint16_t error_code;
extern const void* error_address;  // the report is written only when set
extern Frame error_frame;  // where the backtrace starts
extern std::int32_t exit_code;

// Stops the run: records the error (only the low 16 bits of the code count)
// and leaves through finish_run.
[[noreturn]] void run_error(std::uint32_t code, const void* address,
                            Frame frame);

// The only way out of the process: the report when an error was recorded,
// the write-out of the output streams, then the exit with exit_code.
[[noreturn]] void finish_run();
