// Extended: the one type the program computes its 80-bit values in. The
// build chooses its arithmetic as it chooses a platform: the x87 unit's
// long double (fpu/x87/) on x86, the software unit (fpu/soft/) elsewhere
// and wherever the build asks for it. Both give the same bits and the same
// exception flags for every operation, and the same interface:
//
//   Extended, constructed from integers and doubles (exactly) and from
//     extended_literal(long double constant); static_cast<double> rounds.
//   + - * / and the comparisons; unary minus.
//   extended_bits / extended_from_bits: the value's ten bytes.
//   magnitude, truncated, rounded_int32.
//   deliver_pending_exception(): an explicit delivery point.
//   exception_flags, clear_exception_flags, control_word,
//   load_control_word, initialise_unit: the unit's state.
//   check_at_delivery_points(check): where no handler takes the processor's
//     faults, the unit's exceptions are met at the delivery points instead.
#pragma once

#include <extended_arithmetic.h>
