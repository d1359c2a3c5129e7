// One operation on the software unit and on the x87 itself, under the same
// control word from clear flags: the difference in result bits or flags,
// if any. A result is compared wherever the operation left no unmasked
// exception (the run stops before such a result is used); the flags always.
// Shared by the unit test and the fuzz target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fpu/exception_flags.h"
#include "fpu/soft/soft_extended.h"
#include "fpu/tests/x87_unit.h"

namespace soft_against_x87 {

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
  truncate,
  load_integer,  // a's significand as an unsigned and a signed integer
};

constexpr int operation_count = 11;

inline SoftExtended soft_value(const ExtendedBits& bits) {
  return SoftExtended::from_raw(
      {bits.significand,
       static_cast<std::uint16_t>(bits.exponent | (bits.sign ? 0x8000u : 0u))});
}

inline ExtendedBits bits_of(const SoftExtended& value) {
  const soft::Raw raw = value.raw();
  return {(raw.sign_exponent & 0x8000u) != 0,
          static_cast<std::uint16_t>(raw.sign_exponent & 0x7FFFu),
          raw.significand};
}

inline bool same(const ExtendedBits& x, const ExtendedBits& y) {
  return x.sign == y.sign && x.exponent == y.exponent &&
         x.significand == y.significand;
}

inline std::string text(const ExtendedBits& x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%c%04X:%016llX", x.sign ? '-' : '+',
                x.exponent, static_cast<unsigned long long>(x.significand));
  return buffer;
}

inline std::string text(std::uint64_t bits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%016llX",
                static_cast<unsigned long long>(bits));
  return buffer;
}

inline bool unmasked(std::uint16_t flags, std::uint16_t control) {
  return (flags & ~control & all_exception_flags) != 0;
}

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

inline std::string describe(const std::string& operation,
                            const std::string& unit, std::uint16_t unit_flags,
                            const std::string& software,
                            std::uint16_t software_flags,
                            std::uint16_t control) {
  return operation + " under " + text(control).substr(12) + ": unit " + unit +
         " flags " + std::to_string(unit_flags) + ", software " + software +
         " flags " + std::to_string(software_flags);
}

inline std::string arithmetic(Operation op, const ExtendedBits& a,
                              const ExtendedBits& b, std::uint16_t control) {
  static const char* const names[] = {" + ", " - ", " * ", " / "};
  const long double x = x87_unit::from_bits(a);
  const long double y = x87_unit::from_bits(b);
  x87_unit::Result unit{};
  SoftExtended result;
  SoftRun run(control);
  switch (op) {
    case Operation::add:
      unit = x87_unit::add(x, y, control);
      result = soft_value(a) + soft_value(b);
      break;
    case Operation::subtract:
      unit = x87_unit::subtract(x, y, control);
      result = soft_value(a) - soft_value(b);
      break;
    case Operation::multiply:
      unit = x87_unit::multiply(x, y, control);
      result = soft_value(a) * soft_value(b);
      break;
    default:
      unit = x87_unit::divide(x, y, control);
      result = soft_value(a) / soft_value(b);
      break;
  }
  const std::uint16_t flags = run.take_flags();
  const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
  if (flags == unit.flags &&
      (unmasked(flags, control) || same(bits_of(result), unit_bits))) {
    return {};
  }
  return describe(text(a) + names[static_cast<int>(op)] + text(b),
                  text(unit_bits), unit.flags, text(bits_of(result)), flags,
                  control);
}

// The ordered comparisons must each give the unit's relation and flags,
// the equality ones the unit's equality.
inline std::string comparison(bool ordered, const ExtendedBits& a,
                              const ExtendedBits& b, std::uint16_t control) {
  const x87_unit::Comparison unit = x87_unit::compare(
      x87_unit::from_bits(a), x87_unit::from_bits(b), ordered, control);
  const bool unit_less = unit.condition == x87_unit::below;
  const bool unit_equal = unit.condition == x87_unit::equal;
  const bool unit_greater = unit.condition == 0;
  const SoftExtended x = soft_value(a);
  const SoftExtended y = soft_value(b);
  SoftRun run(control);
  bool agree = true;
  std::uint16_t flags = 0;
  const auto check = [&](bool software, bool expected) {
    const std::uint16_t these = run.take_flags();
    agree = agree && software == expected && these == unit.flags;
    flags |= these;
  };
  if (ordered) {
    check(x < y, unit_less);
    check(x > y, unit_greater);
    check(x <= y, unit_less || unit_equal);
    check(x >= y, unit_greater || unit_equal);
  } else {
    check(x == y, unit_equal);
    check(x != y, !unit_equal);
  }
  if (agree) return {};
  return describe(text(a) + (ordered ? " <=> " : " == ") + text(b),
                  "condition " + std::to_string(unit.condition), unit.flags,
                  "", flags, control);
}

inline std::string load_double(std::uint64_t bits, std::uint16_t control) {
  const x87_unit::Result unit = x87_unit::from_double(bits, control);
  SoftRun run(control);
  const SoftExtended value(__builtin_bit_cast(double, bits));
  const std::uint16_t flags = run.take_flags();
  const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
  if (flags == unit.flags &&
      (unmasked(flags, control) || same(bits_of(value), unit_bits))) {
    return {};
  }
  return describe("double " + text(bits), text(unit_bits), unit.flags,
                  text(bits_of(value)), flags, control);
}

inline std::string store_double(const ExtendedBits& a, std::uint16_t control) {
  constexpr std::uint64_t unstored = 0x0123456789ABCDEF;
  const x87_unit::Stored unit =
      x87_unit::to_double(x87_unit::from_bits(a), control, unstored);
  SoftRun run(control);
  const auto bits =
      __builtin_bit_cast(std::uint64_t, static_cast<double>(soft_value(a)));
  const std::uint16_t flags = run.take_flags();
  if (flags == unit.flags && (unmasked(flags, control) || bits == unit.bits)) {
    return {};
  }
  return describe(text(a) + " to double", text(unit.bits), unit.flags,
                  text(bits), flags, control);
}

inline std::string store_int32(const ExtendedBits& a, std::uint16_t control) {
  const x87_unit::StoredInteger unit =
      x87_unit::to_int32(x87_unit::from_bits(a), control, 12345);
  SoftRun run(control);
  const std::int32_t value = rounded_int32(soft_value(a));
  const std::uint16_t flags = run.take_flags();
  if (flags == unit.flags &&
      (unmasked(flags, control) || value == unit.value)) {
    return {};
  }
  return describe(text(a) + " to int32", std::to_string(unit.value),
                  unit.flags, std::to_string(value), flags, control);
}

// Truncation is used with every exception masked only.
inline std::string truncate(const ExtendedBits& a) {
  const x87_unit::Result unit = x87_unit::truncate(x87_unit::from_bits(a));
  SoftRun run(all_masked_control);
  const SoftExtended value = truncated(soft_value(a));
  const std::uint16_t flags = run.take_flags();
  const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
  if (flags == unit.flags && same(bits_of(value), unit_bits)) return {};
  return describe(text(a) + " truncated", text(unit_bits), unit.flags,
                  text(bits_of(value)), flags, all_masked_control);
}

// Integers load exactly and raise nothing.
inline std::string load_integer(std::uint64_t bits) {
  const auto as_signed = static_cast<std::int64_t>(bits);
  const auto as_int32 = static_cast<std::int32_t>(bits);
  SoftRun run(all_masked_control);
  const bool agree =
      same(bits_of(SoftExtended(bits)),
           x87_unit::bits_of(static_cast<long double>(bits))) &&
      same(bits_of(SoftExtended(as_signed)),
           x87_unit::bits_of(static_cast<long double>(as_signed))) &&
      same(bits_of(SoftExtended(as_int32)),
           x87_unit::bits_of(static_cast<long double>(as_int32))) &&
      run.take_flags() == 0;
  if (agree) return {};
  return "integer " + text(bits) + " loads differently";
}

}  // namespace detail

// The empty text when both units agree; otherwise what differs.
inline std::string difference(Operation op, const ExtendedBits& a,
                              const ExtendedBits& b, std::uint16_t control) {
  switch (op) {
    case Operation::add:
    case Operation::subtract:
    case Operation::multiply:
    case Operation::divide: return detail::arithmetic(op, a, b, control);
    case Operation::compare: return detail::comparison(true, a, b, control);
    case Operation::compare_equal:
      return detail::comparison(false, a, b, control);
    case Operation::load_double:
      return detail::load_double(a.significand, control);
    case Operation::store_double: return detail::store_double(a, control);
    case Operation::store_int32: return detail::store_int32(a, control);
    case Operation::truncate: return detail::truncate(a);
    case Operation::load_integer: return detail::load_integer(a.significand);
  }
  return {};
}

}  // namespace soft_against_x87
