// The exception flags and masks of the x87 status and control words. Both
// arithmetics of the build (the unit itself and the software one) report
// their flags in this layout.
#pragma once

#include <cstdint>

constexpr std::uint16_t invalid_flag = 0x0001;      // invalid operation
constexpr std::uint16_t denormal_flag = 0x0002;     // denormal operand
constexpr std::uint16_t zero_divide_flag = 0x0004;  // division by zero
constexpr std::uint16_t overflow_flag = 0x0008;
constexpr std::uint16_t underflow_flag = 0x0010;
constexpr std::uint16_t precision_flag = 0x0020;  // inexact result
constexpr std::uint16_t all_exception_flags = 0x003F;

// The exceptions the run's own mode turns into run-time errors.
constexpr std::uint16_t stopping_exception_flags =
    invalid_flag | zero_divide_flag | overflow_flag;

// The unit's control word after FNINIT: every exception masked, 64-bit
// significand, round to nearest. The tests and fuzz targets compute under
// it, where the run's mode would stop.
constexpr std::uint16_t all_masked_control = 0x037F;
