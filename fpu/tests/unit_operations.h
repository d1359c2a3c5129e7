// The operations the program performs, run one at a time on the software
// unit from clear flags under a given control word, with their outcome in a
// form any other unit's can be compared with (soft_against_x87.h) or
// folded into a digest (unit_digest.h). Portable: no x87 needed.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/soft/soft_extended.h"

namespace unit_operations {

enum class Operation : std::uint8_t {
  add,
  subtract,
  multiply,
  divide,
  compare,        // <, >, <= and >= (FCOM)
  compare_equal,  // == and != (FUCOM)
  load_double,    // a's significand as the bits of a double
  store_double,
  store_int32,
  truncate,       // with every exception masked
  load_integer,   // a's significand as 64-bit unsigned and signed, and 32-bit
};

constexpr int operation_count = 11;

// What an operation gave: the result's bits (an extended value's ten bytes,
// a double's or an integer's bits, the truth of each comparison), and the
// exception flags. A result is not looked at when the operation raised an
// unmasked exception: the run stops before it is used.
struct Outcome {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::uint16_t flags;
};

inline bool unmasked(std::uint16_t flags, std::uint16_t control) {
  return (flags & ~control & all_exception_flags) != 0;
}

inline bool same(const Outcome& x, const Outcome& y, std::uint16_t control) {
  if (x.flags != y.flags) return false;
  if (unmasked(x.flags, control)) return true;
  return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
}

inline SoftExtended soft_value(const ExtendedBits& bits) {
  return SoftExtended::from_raw(
      {bits.significand,
       static_cast<std::uint16_t>(bits.exponent | (bits.sign ? 0x8000u : 0u))});
}

inline Outcome of(const SoftExtended& value, std::uint16_t flags) {
  return {value.raw().significand, value.raw().sign_exponent, flags};
}

// The comparisons' truths, one bit each; the flags of every comparison
// must be the same (the unit's one comparison), or a bit outside the flags
// marks the difference.
constexpr std::uint16_t uneven_flags = 0x8000;

// The software unit from clear flags under `control`; afterwards all
// exceptions masked again and nothing pending.
class SoftRun {
 public:
  explicit SoftRun(std::uint16_t control) { soft_unit = {control, 0}; }
  ~SoftRun() { soft_unit = {all_masked_control, 0}; }
  SoftRun(const SoftRun&) = delete;
  SoftRun& operator=(const SoftRun&) = delete;

  // The flags so far; cleared, so that no exception stays pending for the
  // next operation to deliver.
  std::uint16_t take_flags() {
    const auto flags =
        static_cast<std::uint16_t>(soft_unit.status & all_exception_flags);
    soft_unit.status = 0;
    return flags;
  }
};

namespace detail {

inline Outcome comparisons(bool ordered, const ExtendedBits& a,
                           const ExtendedBits& b, std::uint16_t control) {
  const SoftExtended x = soft_value(a);
  const SoftExtended y = soft_value(b);
  SoftRun run(control);
  std::uint64_t truths = 0;
  std::uint16_t first = 0;
  bool even = true;
  int count = 0;
  const auto take = [&](bool truth) {
    truths |= std::uint64_t{truth} << count;
    const std::uint16_t flags = run.take_flags();
    if (count == 0) first = flags;
    even = even && flags == first;
    ++count;
  };
  if (ordered) {
    take(x < y);
    take(x > y);
    take(x <= y);
    take(x >= y);
  } else {
    take(x == y);
    take(x != y);
  }
  return {truths, 0, static_cast<std::uint16_t>(first | (even ? 0 : uneven_flags))};
}

}  // namespace detail

// The control word an operation runs under: the given one, or every
// exception masked for the operations the program uses only so.
inline std::uint16_t control_for(Operation op, std::uint16_t control) {
  return op == Operation::truncate || op == Operation::load_integer
             ? all_masked_control
             : control;
}

inline Outcome soft_outcome(Operation op, const ExtendedBits& a,
                            const ExtendedBits& b, std::uint16_t control) {
  control = control_for(op, control);
  if (op == Operation::compare || op == Operation::compare_equal) {
    return detail::comparisons(op == Operation::compare, a, b, control);
  }
  const SoftExtended x = soft_value(a);
  const SoftExtended y = soft_value(b);
  SoftRun run(control);
  switch (op) {
    case Operation::add: {
      const SoftExtended r = x + y;
      return of(r, run.take_flags());
    }
    case Operation::subtract: {
      const SoftExtended r = x - y;
      return of(r, run.take_flags());
    }
    case Operation::multiply: {
      const SoftExtended r = x * y;
      return of(r, run.take_flags());
    }
    case Operation::divide: {
      const SoftExtended r = x / y;
      return of(r, run.take_flags());
    }
    case Operation::load_double: {
      const SoftExtended r(__builtin_bit_cast(double, a.significand));
      return of(r, run.take_flags());
    }
    case Operation::store_double: {
      const double r = static_cast<double>(x);
      return {__builtin_bit_cast(std::uint64_t, r), 0, run.take_flags()};
    }
    case Operation::store_int32: {
      const std::int32_t r = rounded_int32(x);
      return {static_cast<std::uint32_t>(r), 0, run.take_flags()};
    }
    case Operation::truncate: {
      const SoftExtended r = truncated(x);
      return of(r, run.take_flags());
    }
    default: {
      // Three loads, folded: each is exact, so any difference shows.
      const soft::Raw u = SoftExtended(a.significand).raw();
      const soft::Raw s =
          SoftExtended(static_cast<std::int64_t>(a.significand)).raw();
      const soft::Raw i =
          SoftExtended(static_cast<std::int32_t>(a.significand)).raw();
      return {u.significand ^ (s.significand << 1) ^ (i.significand << 2),
              static_cast<std::uint16_t>(u.sign_exponent ^ s.sign_exponent ^
                                         i.sign_exponent),
              run.take_flags()};
    }
  }
}

}  // namespace unit_operations
