// SoftExtended: the x87 unit's 80-bit extended arithmetic computed on
// integers, bit for bit, with the unit's exception flags (soft_unit.h).
//
// A value is the ten bytes of the unit's format; any bit pattern can be
// held. Integers and doubles convert in as the unit loads them (exactly),
// and a double comes out as the unit stores one. A long double does not
// convert at all: its format is the host's, and a constant is built from
// its bits or as an exact quotient instead (fpu/extended.h).
//
// The operations are constexpr, so tables of extended values are still
// formed by the compiler; there they raise no flags.
#pragma once

#include <cstdint>
#include <type_traits>

#include "fpu/extended_bits.h"
#include "fpu/soft/conversions.h"
#include "fpu/soft/soft_unit.h"

namespace soft {

// Waits for a pending exception, as the unit's instructions do. Inlined,
// with every operation, into the code that computes: a delivered exception
// names that code, as a fault of the unit's own instruction would.
[[gnu::always_inline]] constexpr void wait() {
  if (!__builtin_is_constant_evaluated()) soft_wait();
}

// The result of an operation; its flags go to the unit.
[[gnu::always_inline]] constexpr Raw keep(Outcome outcome) {
  if (!__builtin_is_constant_evaluated()) soft_raise(outcome.flags);
  return outcome.value;
}

}  // namespace soft

class SoftExtended {
 public:
  // +0.
  constexpr SoftExtended() = default;

  // Exactly, as the unit loads an integer (of up to 64 bits).
  template <typename Integer,
            std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
  constexpr SoftExtended(Integer value)  // NOLINT: as the built-in type
      : raw_(load_integer(value)) {}

  // Exactly, as the unit loads a double.
  constexpr SoftExtended(double value)  // NOLINT: as the built-in type
      : raw_(load_double(value)) {}

  // The host's long double is another format on most processors.
  SoftExtended(long double) = delete;
  SoftExtended(float) = delete;

  // Rounded once, as the unit stores a double.
  [[gnu::always_inline]] explicit operator double() const {
    soft::wait();
    std::uint16_t flags = 0;
    const std::uint64_t bits = soft::to_double(raw_, flags);
    soft_raise(flags);
    return __builtin_bit_cast(double, bits);
  }

  static constexpr SoftExtended from_raw(soft::Raw raw) {
    SoftExtended value;
    value.raw_ = raw;
    return value;
  }
  constexpr soft::Raw raw() const { return raw_; }

 private:
  template <typename Integer>
  [[gnu::always_inline]] static constexpr soft::Raw load_integer(
      Integer value) {
    soft::wait();
    if constexpr (std::is_signed<Integer>::value) {
      if (value < 0) {
        // The magnitude of the lowest value too, through the unsigned type.
        const std::uint64_t magnitude =
            std::uint64_t{0} -
            static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        return soft::from_integer(true, magnitude);
      }
    }
    return soft::from_integer(false, static_cast<std::uint64_t>(value));
  }

  [[gnu::always_inline]] static constexpr soft::Raw load_double(double value) {
    soft::wait();
    return soft::keep(
        soft::from_double(__builtin_bit_cast(std::uint64_t, value)));
  }

  soft::Raw raw_ = {0, 0};
};

[[gnu::always_inline]] constexpr SoftExtended operator+(SoftExtended a,
                                                        SoftExtended b) {
  soft::wait();
  return SoftExtended::from_raw(soft::keep(soft::add(a.raw(), b.raw(), false)));
}

[[gnu::always_inline]] constexpr SoftExtended operator-(SoftExtended a,
                                                        SoftExtended b) {
  soft::wait();
  return SoftExtended::from_raw(soft::keep(soft::add(a.raw(), b.raw(), true)));
}

[[gnu::always_inline]] constexpr SoftExtended operator*(SoftExtended a,
                                                        SoftExtended b) {
  soft::wait();
  return SoftExtended::from_raw(soft::keep(soft::multiply(a.raw(), b.raw())));
}

[[gnu::always_inline]] constexpr SoftExtended operator/(SoftExtended a,
                                                        SoftExtended b) {
  soft::wait();
  return SoftExtended::from_raw(soft::keep(soft::divide(a.raw(), b.raw())));
}

// The sign turned (FCHS): no exception, a NaN included.
[[gnu::always_inline]] constexpr SoftExtended operator-(SoftExtended a) {
  soft::wait();
  const soft::Raw raw = a.raw();
  return SoftExtended::from_raw(
      {raw.significand,
       static_cast<std::uint16_t>(raw.sign_exponent ^ soft::sign_bit)});
}

namespace soft {

// Ordered comparisons take a quiet NaN as an invalid operation, as the
// unit's FCOM does; equality does not (FUCOM).
[[gnu::always_inline]] constexpr Relation relation(SoftExtended a,
                                                   SoftExtended b,
                                                   bool ordered) {
  wait();
  const Comparison c = compare(a.raw(), b.raw(), ordered);
  if (!__builtin_is_constant_evaluated()) soft_raise(c.flags);
  return c.relation;
}

}  // namespace soft

[[gnu::always_inline]] constexpr bool operator<(SoftExtended a,
                                                SoftExtended b) {
  return soft::relation(a, b, true) == soft::Relation::less;
}
[[gnu::always_inline]] constexpr bool operator>(SoftExtended a,
                                                SoftExtended b) {
  return soft::relation(a, b, true) == soft::Relation::greater;
}
[[gnu::always_inline]] constexpr bool operator<=(SoftExtended a,
                                                 SoftExtended b) {
  const soft::Relation r = soft::relation(a, b, true);
  return r == soft::Relation::less || r == soft::Relation::equal;
}
[[gnu::always_inline]] constexpr bool operator>=(SoftExtended a,
                                                 SoftExtended b) {
  const soft::Relation r = soft::relation(a, b, true);
  return r == soft::Relation::greater || r == soft::Relation::equal;
}
[[gnu::always_inline]] constexpr bool operator==(SoftExtended a,
                                                 SoftExtended b) {
  return soft::relation(a, b, false) == soft::Relation::equal;
}
[[gnu::always_inline]] constexpr bool operator!=(SoftExtended a,
                                                 SoftExtended b) {
  return soft::relation(a, b, false) != soft::Relation::equal;
}

// |x| (FABS): the sign bit cleared, no exception.
[[gnu::always_inline]] constexpr SoftExtended magnitude(SoftExtended x) {
  soft::wait();
  const soft::Raw raw = x.raw();
  return SoftExtended::from_raw(
      {raw.significand,
       static_cast<std::uint16_t>(raw.sign_exponent & soft::exponent_field)});
}

// x truncated toward zero (FRNDINT, truncating).
[[gnu::always_inline]] constexpr SoftExtended truncated(SoftExtended x) {
  soft::wait();
  return SoftExtended::from_raw(soft::keep(soft::truncate(x.raw())));
}

// x rounded to nearest as a 32-bit integer (the unit's integer store).
[[gnu::always_inline]] inline std::int32_t rounded_int32(SoftExtended x) {
  soft::wait();
  std::uint16_t flags = 0;
  const std::int32_t value = soft::to_int32(x.raw(), flags);
  soft_raise(flags);
  return value;
}
