// The build's extended arithmetic when it is the software one: Extended is
// SoftExtended, computed on integers with the unit's results and flags,
// delivered at the same points as the unit's exceptions.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/extended_bits.h"
#include "fpu/soft/soft_extended.h"

using Extended = SoftExtended;

constexpr ExtendedBits extended_bits(Extended value) {
  const soft::Raw raw = value.raw();
  return {(raw.sign_exponent & soft::sign_bit) != 0,
          static_cast<std::uint16_t>(raw.sign_exponent & soft::exponent_field),
          raw.significand};
}

constexpr Extended extended_from_bits(ExtendedBits bits) {
  return Extended::from_raw(
      {bits.significand,
       static_cast<std::uint16_t>((bits.exponent & soft::exponent_field) |
                                  (bits.sign ? soft::sign_bit : 0))});
}

// An explicit delivery point: an unmasked exception left pending by an
// earlier operation stops the run here.
[[gnu::always_inline]] inline void deliver_pending_exception() { soft_wait(); }

// The same right after `value` has been computed.
[[gnu::always_inline]] inline Extended deliver_pending_exception(
    Extended value) {
  soft_wait();
  return value;
}

// The unit's exception flags, in the x87 layout.
inline std::uint16_t exception_flags() {
  return soft_unit.status & all_exception_flags;
}

// Clears the flags and any pending exception (FNCLEX).
inline void clear_exception_flags() { soft_unit.status = 0; }

inline std::uint16_t control_word() { return soft_unit.control; }

// Loads a control word (FLDCW). Like the unit, this does not deliver a
// pending exception; one left unmasked by it stays pending.
inline void load_control_word(std::uint16_t control) {
  soft_unit.control = control;
  if ((soft_unit.status & ~control & all_exception_flags) != 0) {
    soft_unit.status |= soft_pending_flag;
  }
}

// Every flag and any pending exception discarded, every exception masked
// (FNINIT).
inline void initialise_unit() { soft_unit = {all_masked_control, 0}; }

// The software unit always meets its exceptions at its own operations and
// delivery points, with no processor fault involved: where no handler takes
// the processor's faults, nothing changes for it.
inline void check_at_delivery_points(void (*)(std::uintptr_t)) {}
