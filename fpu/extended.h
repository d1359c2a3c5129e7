// Extended: the one type the program computes its 80-bit values in. The
// build chooses its arithmetic as it chooses a platform: the x87 unit's
// long double (fpu/x87/) on x86, the software unit (fpu/soft/) elsewhere
// and wherever the build asks for it. Both give the same bits and the same
// exception flags for every operation, and the same interface:
//
//   Extended, constructed from integers and doubles (exactly);
//     static_cast<double> rounds.
//   + - * / and the comparisons; unary minus; in constant expressions too,
//     so that constants and tables are formed by the compiler with the
//     unit's roundings.
//   extended_bits: the value's ten bytes as integers; extended_from_bits,
//     their value (in constant expressions too).
//   magnitude, truncated, rounded_int32.
//   deliver_pending_exception(): an explicit delivery point.
//   exception_flags, clear_exception_flags, control_word,
//   load_control_word, initialise_unit: the unit's state.
//   check_at_delivery_points(check): where no handler takes the processor's
//     faults, the unit's exceptions are met at the delivery points instead.
//
// A constant that no double holds exactly is built from its bits or as an
// exact integer quotient rounded once (Extended(1) / Extended(10)), never
// from a long double literal: long double is the x87's format on x86 only
// (a 64-bit double on 32-bit ARM, a pair of doubles on 64-bit PowerPC, a
// 128-bit format on the other 64-bit processors), and a literal rounds to
// the host's format.
#pragma once

#include <extended_arithmetic.h>
