// The processor-exception handler: its installation, the fault records and
// the filter that classifies each fault.
#include "fpu/exception_filter.h"

#include "fpu/fpu.h"
#include "fpu/soft/soft_unit.h"

std::uintptr_t fault_addresses[max_fault_level];
std::uint8_t fault_codes[max_fault_level];
bool fault_resets[max_fault_level];
std::uint8_t fault_level = 0;

std::uint32_t entry_stack_segment = 0;

void install_exception_filter() {
  entry_stack_segment = platform::stack_segment();
  soft_exception_handler = deliver_soft_exception;
  // Where the system refuses the handler, the arithmetic's exceptions must
  // not become faults that nothing takes: they are met at the delivery
  // points instead, which stop the run where the faults would have.
  if (!platform::set_fault_filter(processor_exception_filter)) {
    check_at_delivery_points(check_pending_exception);
  }
}

void remove_exception_filter() {
  soft_exception_handler = unhandled_soft_exception;
  platform::set_fault_filter(nullptr);
}

bool push_fault_record(std::uintptr_t address, FaultTranslation translation) {
  if (fault_level >= max_fault_level) return false;
  fault_addresses[fault_level] = address;
  fault_codes[fault_level] = translation.code;
  fault_resets[fault_level] = translation.reset;
  ++fault_level;
  return true;
}

std::int32_t processor_exception_filter(platform::FaultContext& fault) {
  // 1. Foreign stack: a fault on another stack segment is not the run's.
  if (fault.stack_segment != entry_stack_segment) {
    return platform::continue_search;
  }

  // 2. Translation: the run-time error code and whether the mode is set
  // again. Two faults are no errors and record nothing:
  const FaultTranslation translation =
      translate_exception(fault.exception_code);
  // 2.1. A prefetch: the thread retries it with the context unchanged.
  if (fault.exception_code == platform::status_access_violation &&
      is_prefetch_instruction(fault.instruction_pointer)) {
    return platform::continue_execution;
  }
  // 2.2. The SSE probe: the system has not enabled SSE, so the probe is
  // skipped.
  if (fault.exception_code == platform::status_illegal_instruction &&
      sse_probe_active) {
    has_sse = false;
    fault.instruction_pointer += sse_probe_length;
    return platform::continue_execution;
  }

  // 3. Record and divert: the thread goes on in fault_continuation with
  // every other register as it was at the fault.
  if (push_fault_record(fault.instruction_pointer, translation)) {
    platform::divert_into(fault, fault_continuation);
    return platform::continue_execution;
  }

  // 4. All records in use: the system's own handling.
  return platform::continue_search;
}
