// translate_exception: the run-time error code of each exception code.
#include "fpu/exception_filter.h"

namespace {

// One row of the table: the code is only the search key, and the fault beside it is returned
// unchanged on a match.
struct Translation {
  std::uint32_t exception_code;
  FaultTranslation fault;
};

// Codes match exactly and the first match wins, so a second row for the same code would never be
// reached. Different codes may share a result, as denormal operand and underflow both give 206.
constexpr Translation translations[] = {
    {platform::status_float_divide_by_zero, {200, true}},
    {platform::status_integer_divide_by_zero, {200, true}},
    {platform::status_array_bounds_exceeded, {201, false}},
    {platform::status_stack_overflow, {202, false}},
    {platform::status_float_overflow, {205, true}},
    {platform::status_float_denormal_operand, {206, true}},
    {platform::status_float_underflow, {206, true}},
    {platform::status_float_inexact_result, {207, true}},
    {platform::status_float_invalid_operation, {207, true}},
    {platform::status_float_stack_check, {207, true}},
    {platform::status_integer_overflow, {215, false}},
    {platform::status_access_violation, {216, true}},
    {platform::status_illegal_instruction, {216, true}},
    {platform::status_control_c_exit, {217, true}},
    {platform::status_privileged_instruction, {218, false}},
};

// The two top bits of an exception code: both set is error severity.
constexpr std::uint32_t severity_bits = 0xC0000000;

constexpr FaultTranslation other_error = {217, true};
constexpr FaultTranslation other_exception = {255, true};

}  // namespace

FaultTranslation translate_exception(std::uint32_t exception_code) {
  for (const Translation& translation : translations) {
    if (translation.exception_code == exception_code) return translation.fault;
  }
  // Tested after the table, or listed error codes such as integer overflow would give 217 instead
  // of 215. Both bits must be set: 0xC0000194 gives 217, while 0x80000003 has only the top one and
  // falls through to 255.
  if ((exception_code & severity_bits) == severity_bits) return other_error;
  return other_exception;
}
