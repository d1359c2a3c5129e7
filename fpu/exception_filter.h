// The processor-exception handler: the filter that classifies a fault, the
// records it leaves, and the continuation that turns a record into the stop.
#pragma once

#include <cstdint>

#include "calculator/run.h"
#include "platform/platform.h"

// The run-time error code of an exception, and whether the floating-point
// mode is set again before the stop.
struct FaultTranslation {
  std::uint8_t code;
  bool reset;
};

//   translate_exception(0xC000008E) -> {200, true}   floating division by zero
//   translate_exception(0xC00000FD) -> {202, false}  stack overflow
//   translate_exception(0xC0001234) -> {217, true}   other error severity
//   translate_exception(0x80000003) -> {255, true}   anything else
FaultTranslation translate_exception(std::uint32_t exception_code);

// Pending fault records: a stack, the entry at fault_level - 1 the newest.
constexpr std::uint8_t max_fault_level = 16;
extern std::uintptr_t fault_addresses[max_fault_level];
extern std::uint8_t fault_codes[max_fault_level];
extern bool fault_resets[max_fault_level];
extern std::uint8_t fault_level;

// While code runs that keeps no frame record in the report's chain (the
// conversion of a typed number, inside the routine that reads it), a fault
// it raises is reported from this frame instead of the innermost one at the
// fault. 0 while the frame register at the fault serves.
extern Frame fault_report_frame;

// The stack-segment selector recorded by install_exception_filter.
extern std::uint32_t entry_stack_segment;

// The length of the SSE probe, skipped when the probe faults.
constexpr std::uintptr_t sse_probe_length = 3;

// Pushes the record of a fault delivered at `address`; false, recording
// nothing, when all records are in use.
bool push_fault_record(std::uintptr_t address, FaultTranslation translation);

// Classifies the fault. Lets the thread retry a prefetch, skips a faulting
// SSE probe, and otherwise pushes a record and diverts the thread into
// fault_continuation. Passes the fault on (continue_search) when it happened
// on a foreign stack segment or all records are in use.
std::int32_t processor_exception_filter(platform::FaultContext& fault);

// Entered by the diverted thread as though called from the fault address,
// with the fault-time frame register: pops the newest record, sets the mode
// again when it asks for that, and stops the run through run_error.
[[noreturn]] void fault_continuation();

// The software unit's routine for its pending exceptions, installed with
// the filter: the same translation, record and stop as a processor fault,
// named at `address`, in the code of the operation or delivery point that
// met the exception.
[[noreturn]] void deliver_soft_exception(std::uintptr_t address);

// The check of checked delivery (fpu/extended.h), installed where the filter
// cannot be: at the delivery point whose wait is at `wait_address`, an
// exception whose flag is set and which the control word in force leaves
// unmasked stops the run as its fault would; otherwise nothing happens.
void check_pending_exception(std::uintptr_t wait_address);

// What fault_continuation does once it has the frame at the fault:
// chooses where the backtrace starts, pops the newest record, sets the mode
// again where the record asks for it and stops the run. The software unit's
// exceptions, whose frame record is known, come here directly.
[[noreturn]] void stop_at_fault(Frame fault_frame);

// True when the bytes at the address are a PREFETCH, PREFETCHW or
// PREFETCHNTA/T0/T1/T2 instruction behind at most 14 accepted prefixes.
// False when 16 bytes cannot be read there.
bool is_prefetch_instruction(std::uintptr_t address);
