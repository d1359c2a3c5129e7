// The build's extended arithmetic when it is the x87 unit itself: Extended
// is the compiler's long double, which g++ and clang keep on the unit.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/extended_bits.h"
#include "fpu/x87/long_double_bits.h"

using Extended = long double;

// Checked delivery. The unit raises an unmasked exception as a processor
// fault, which only the run's handler turns into a stop. Where no handler
// could be installed (a sandbox that refuses the calls) start-up installs a
// check instead (check_at_delivery_points): from then on the unit computes
// with every exception masked, so that none becomes a fault, and the control
// word the program loads is kept here as the one in force. Each delivery
// point hands the check its own address; the check stops the run when an
// exception that control word leaves unmasked has its flag set: the same
// stop, named at the same wait, as the fault.
struct CheckedDelivery {
  void (*check)(std::uintptr_t wait_address);  // null: faults are handled
  std::uint16_t control;                       // the control word in force
};
extern CheckedDelivery checked_delivery;

inline ExtendedBits extended_bits(Extended value) {
  return long_double_bits(value);
}

constexpr Extended extended_from_bits(ExtendedBits bits) {
  return long_double_from_bits(bits);
}

// |x| (FABS).
inline Extended magnitude(Extended x) { return __builtin_fabsl(x); }

// x truncated toward zero: FRNDINT with the rounding control switched to
// truncation and back, as the compiler's own truncation does it.
inline Extended truncated(Extended x) {
  constexpr std::uint16_t toward_zero = 0x0C00;
  std::uint16_t saved;
  asm volatile("fnstcw %0" : "=m"(saved) : : "memory");
  const auto truncating = static_cast<std::uint16_t>(saved | toward_zero);
  asm volatile("fldcw %[truncating]\n\tfrndint\n\tfldcw %[saved]"
               : "+t"(x)
               : [truncating] "m"(truncating), [saved] "m"(saved)
               : "memory");
  return x;
}

// x rounded to nearest as a 32-bit integer: the unit stores it with its
// own rounding, without switching the control word.
inline std::int32_t rounded_int32(Extended x) {
  std::int32_t value;
  asm("fistpl %0" : "=m"(value) : "t"(x) : "st");
  return value;
}

// FWAIT, leaving its own address in the operand `wait`.
#if defined(__x86_64__)
#define CALCULATOR_FWAIT_AT "0: fwait\n\tleaq 0b(%%rip), %[wait]"
#else
#define CALCULATOR_FWAIT_AT "0: fwait\n\tleal 0b, %[wait]"
#endif

// Delivery points. The x87 unit raises an unmasked exception not in the
// instruction that causes it but at the next one that waits for exceptions.
// FWAIT is such an instruction: a pending exception surfaces here, in the
// caller's own code, whatever the compiler emits around it. Memory is taken
// as changed, so no load moves ahead of the wait. Under checked delivery the
// wait raises nothing, and the check looks at the flags in its place.
[[gnu::always_inline]] inline void deliver_pending_exception() {
  std::uintptr_t wait;
  asm volatile(CALCULATOR_FWAIT_AT : [wait] "=r"(wait) : : "memory");
  if (__builtin_expect(checked_delivery.check != nullptr, 0)) {
    checked_delivery.check(wait);
  }
}

// The same right after `value` has been computed: the value is bound to the
// top of the x87 stack, so its computation cannot move past the wait.
[[gnu::always_inline]] inline Extended deliver_pending_exception(
    Extended value) {
  std::uintptr_t wait;
  asm volatile(CALCULATOR_FWAIT_AT : "+t"(value), [wait] "=r"(wait));
  if (__builtin_expect(checked_delivery.check != nullptr, 0)) {
    checked_delivery.check(wait);
  }
  return value;
}

#undef CALCULATOR_FWAIT_AT

// The unit's exception flags (FNSTSW).
inline std::uint16_t exception_flags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status & all_exception_flags;
}

// Clears the flags and any pending exception (FNCLEX).
inline void clear_exception_flags() { asm volatile("fnclex" ::: "memory"); }

// The control word in force: the unit's own, or under checked delivery the
// one the program loaded.
inline std::uint16_t control_word() {
  if (checked_delivery.check != nullptr) return checked_delivery.control;
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

// FLDCW. A pending exception is not delivered by it. Under checked delivery
// the unit gets the same word with every exception masked.
inline void load_control_word(std::uint16_t control) {
  if (checked_delivery.check != nullptr) {
    checked_delivery.control = control;
    control |= all_exception_flags;
  }
  asm volatile("fldcw %0" : : "m"(control) : "memory");
}

// FNINIT: every flag and any pending exception discarded, the register
// stack emptied, every exception masked.
inline void initialise_unit() {
  asm volatile("fninit" ::: "memory");
  checked_delivery.control = all_masked_control;
}

// Checked delivery from now on, for the rest of the process; the control
// word in force stays what it was.
inline void check_at_delivery_points(void (*check)(std::uintptr_t)) {
  const std::uint16_t control = control_word();
  checked_delivery.check = check;
  load_control_word(control);
}
