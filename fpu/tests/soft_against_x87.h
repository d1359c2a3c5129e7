// One operation on the software unit and on the x87 itself, under the same
// control word from clear flags: the difference in result bits or flags,
// if any (unit_operations.h says what is compared). Shared by the unit
// test and the fuzz target; x86 only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fpu/tests/unit_operations.h"
#include "fpu/tests/x87_unit.h"

namespace soft_against_x87 {

using unit_operations::Operation;
using unit_operations::Outcome;
using unit_operations::operation_count;

// Packs the value the way soft_value and SoftExtended's raw form do, with the sign in bit 15 above
// the exponent, so that outcomes of both units compare field by field: -1.0 has exponent 3FFF and
// gives BFFF.
inline Outcome of(long double value, std::uint16_t flags) {
  const ExtendedBits bits = x87_unit::bits_of(value);
  return {bits.significand,
          static_cast<std::uint16_t>(bits.exponent | (bits.sign ? 0x8000u : 0u)),
          flags};
}

// The same operation on the x87, its outcome in the same form.
inline Outcome x87_outcome(Operation op, const ExtendedBits& a,
                           const ExtendedBits& b, std::uint16_t control) {
  // Applied here as in soft_outcome, so that truncate and load_integer run masked on both units. A
  // word already adjusted, as digest_of passes, is unchanged by it.
  control = unit_operations::control_for(op, control);
  const long double x = x87_unit::from_bits(a);
  const long double y = x87_unit::from_bits(b);
  switch (op) {
    case Operation::add: {
      const x87_unit::Result r = x87_unit::add(x, y, control);
      return of(r.value, r.flags);
    }
    case Operation::subtract: {
      const x87_unit::Result r = x87_unit::subtract(x, y, control);
      return of(r.value, r.flags);
    }
    case Operation::multiply: {
      const x87_unit::Result r = x87_unit::multiply(x, y, control);
      return of(r.value, r.flags);
    }
    case Operation::divide: {
      const x87_unit::Result r = x87_unit::divide(x, y, control);
      return of(r.value, r.flags);
    }
    case Operation::compare:
    case Operation::compare_equal: {
      const bool ordered = op == Operation::compare;
      // One comparison yields every truth, where the software unit runs each operator separately.
      const x87_unit::Comparison c = x87_unit::compare(x, y, ordered, control);
      const bool less = c.condition == x87_unit::below;
      const bool equal = c.condition == x87_unit::equal;
      const bool greater = c.condition == 0;
      // The bit order must stay that of the take calls in unit_operations: <, >, <=, >= from bit
      // 0. Less gives 1 + 4 = 5, greater 2 + 8 = 10, equal 4 + 8 = 12. A condition matching none
      // of the three gives 0 here, and 2 (only !=) for compare_equal.
      const std::uint64_t truths =
          ordered ? (std::uint64_t{less} | std::uint64_t{greater} << 1 |
                     std::uint64_t{less || equal} << 2 |
                     std::uint64_t{greater || equal} << 3)
                  : (std::uint64_t{equal} | std::uint64_t{!equal} << 1);
      return {truths, 0, c.flags};
    }
    case Operation::load_double: {
      const x87_unit::Result r = x87_unit::from_double(a.significand, control);
      return of(r.value, r.flags);
    }
    case Operation::store_double: {
      const x87_unit::Stored s = x87_unit::to_double(x, control, 0);
      return {s.bits, 0, s.flags};
    }
    case Operation::store_int32: {
      const x87_unit::StoredInteger s = x87_unit::to_int32(x, control, 0);
      // Goes through the unsigned type so that a negative result is not sign-extended: -1 becomes
      // FFFFFFFF in the low half, as in soft_outcome.
      return {static_cast<std::uint32_t>(s.value), 0, s.flags};
    }
    case Operation::truncate: {
      const x87_unit::Result r = x87_unit::truncate(x);
      return of(r.value, r.flags);
    }
    // Load_integer: the same bits read as three integer types and folded exactly as soft_outcome
    // folds them. The shifts keep equal significands from simply cancelling. The flags are a
    // constant 0 because each conversion is exact, so a flag raised by the software unit counts as
    // a difference.
    default: {
      const ExtendedBits u = x87_unit::bits_of(
          static_cast<long double>(a.significand));
      const ExtendedBits s = x87_unit::bits_of(
          static_cast<long double>(static_cast<std::int64_t>(a.significand)));
      const ExtendedBits i = x87_unit::bits_of(
          static_cast<long double>(static_cast<std::int32_t>(a.significand)));
      const auto top = [](const ExtendedBits& v) {
        return static_cast<std::uint16_t>(v.exponent | (v.sign ? 0x8000u : 0u));
      };
      return {u.significand ^ (s.significand << 1) ^ (i.significand << 2),
              static_cast<std::uint16_t>(top(u) ^ top(s) ^ top(i)), 0};
    }
  }
}

inline std::string text(const ExtendedBits& x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%c%04X:%016llX", x.sign ? '-' : '+',
                x.exponent, static_cast<unsigned long long>(x.significand));
  return buffer;
}

// The sign has no character of its own here: it is the top bit of the first four digits.
inline std::string text(const Outcome& o) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04X:%016llX flags %02X",
                o.sign_exponent, static_cast<unsigned long long>(o.significand),
                o.flags);
  return buffer;
}

// The empty text when both units agree; otherwise what differs.
inline std::string difference(Operation op, const ExtendedBits& a,
                              const ExtendedBits& b, std::uint16_t control) {
  const Outcome unit = x87_outcome(op, a, b, control);
  const Outcome software = unit_operations::soft_outcome(op, a, b, control);
  // Needs the adjusted word: with the caller's, an exception that truncate ran masked could count
  // as unmasked, and same would then skip the result bits.
  if (unit_operations::same(unit, software,
                            unit_operations::control_for(op, control))) {
    return {};
  }
  char head[48];
  // Shows the operation's enumerator value (0 is add, 10 load_integer) and the caller's control
  // word, before control_for.
  std::snprintf(head, sizeof head, "operation %d under %04X: ",
                static_cast<int>(op), control);
  return head + text(a) + ", " + text(b) + ": unit " + text(unit) +
         ", software " + text(software);
}

}  // namespace soft_against_x87
