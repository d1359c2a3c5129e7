// Steps 6 to 10 of format_real for the common fixed form, on integers.
#pragma once

#include <cstdint>

#include "decimal/extended_bits.h"
#include "decimal/integer_extended.h"
#include "decimal/real_kind.h"
#include "decimal/work_text.h"

// The constants of a kind that steps 6 to 10 compare and multiply with, as
// the unit computes them: round_correction, 1 - round_correction and
// one tenth - round_correction, each difference rounded once.
struct IntegerKindConstants {
  IntegerExtended round_correction;
  IntegerExtended below_one;
  IntegerExtended below_one_tenth;
};

// Indexed like real_kind_table; the tests compare every entry with the
// unit's own arithmetic on that table.
extern const IntegerKindConstants integer_kind_table[6];

// For a canonical finite value below 2^63 with decimals >= 0: generates the
// digits into `work` (just started) exactly as steps 6 to 10 do and returns
// true. Returns false, having changed nothing, for any other value, and
// where only the quotient divisions can tell how many integer digits there
// are (a last quotient just below 1).
bool generate_fixed_digits(ExtendedBits bits, RealKind kind,
                           std::int32_t decimals, WorkText& work);
