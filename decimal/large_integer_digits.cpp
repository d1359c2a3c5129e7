// Integer digits of large magnitudes, from an estimate of one quotient and
// a bound on how far the divisions by ten stray from it. The estimate and
// its bound hold for any q from 2^63 on; emit_integer_digits calls it from
// 2^116 on, where it costs less than the quotients it saves.
//
// Step 1 of emit_integer_digits divides q by ten, each quotient rounded,
// until it passes below 1 - epsilon, and the digits come from the
// last quotients. From a quotient below 2^63 on they are the decimal digits
// of its integer part (integer_digits.h), so what the divisions must give is
// the integer part of one quotient: here q_n, the n-th, with n chosen so
// that the exact x = q / 10^n lies in [10^17, 2 * 10^18).
//
// How far q_n lies from x. Each division by ten rounds a quotient whose
// exact value is a multiple of a fifth of the result's last place, so it
// moves it by at most 2/5 of that place, which is at most 2^-63 times the
// quotient. Dividing on by ten scales each such error down with the value,
// so every step adds at most 0.4 * 2^-63 * x (times 1 + 2^-50, for the
// earlier errors riding along, with n below 5000), and
//   |q_n - x| <= 0.4 * n * x * 2^-63 + 1,
// where the 1 more than covers that factor.
//
// x itself is estimated as q times 10^-n from the tables below, within 2.
// So int(q_n) lies between the estimate less and plus the sum of both
// bounds. The digits the walk writes only grow with the integer part (the
// first d digits, rounded up when the next one is 5 or more, and their
// count), so when the walk writes the same for both ends of that range it
// writes the same for int(q_n): those are the digits. The range is some
// tens wide against a rounding step of 10^3 or 10^4 for the 15 digits of a
// double, so from 10^36 to 10^600 the steps are needed for about one value
// in fifty.
#include "decimal/large_integer_digits.h"

#include <cstring>

#include "decimal/integer_digits.h"

namespace {

using integer_extended_detail::multiply_wide;
using integer_extended_detail::Wide;

// ------------------------------------------------------------- the tables
//
// 10^-n = 10^(-16a) * 10^-c with c < 16, each factor to 64 bits rounded to
// nearest. The powers of 10^-16 are formed with 128 bits from a lower and
// an upper bound of 10^-16, rounding every product down and up: the true
// power lies between, and where both bounds round to the same 64 bits, so
// does it. The compiler checks that they do for every entry.

// significand * 2^exponent, significand in [2^63, 2^64).
struct Power {
  std::uint64_t significand;
  std::int32_t exponent;
};

// (high * 2^64 + low) * 2^exponent, high in [2^63, 2^64).
struct Bound {
  std::uint64_t high;
  std::uint64_t low;
  std::int32_t exponent;
};

constexpr std::int32_t group_power = 16;
constexpr std::int32_t largest_group = 308;  // 10^-4928, past every n

// a * b with its 256-bit product cut to 128 bits, rounded down or up.
constexpr Bound multiply_bounds(Bound a, Bound b, bool up) {
  std::uint64_t w[4] = {};  // the product's words, lowest first
  const auto add_at = [&w](int i, std::uint64_t v) {
    for (; i < 4 && v != 0; ++i) {
      w[i] += v;
      v = w[i] < v ? 1 : 0;
    }
  };
  const std::uint64_t x[2] = {a.low, a.high};
  const std::uint64_t y[2] = {b.low, b.high};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const Wide p = multiply_wide(x[i], y[j]);
      add_at(i + j, p.low);
      add_at(i + j + 1, p.high);
    }
  }
  std::int32_t exponent = a.exponent + b.exponent + 128;
  std::uint64_t rest = w[1] | w[0];
  if ((w[3] >> 63) == 0) {  // normalise: one place to the left
    w[3] = (w[3] << 1) | (w[2] >> 63);
    w[2] = (w[2] << 1) | (w[1] >> 63);
    rest = (w[1] << 1) | w[0];
    --exponent;
  }
  if (up && rest != 0 && ++w[2] == 0 && ++w[3] == 0) {
    return {std::uint64_t{1} << 63, 0, exponent + 1};
  }
  return {w[3], w[2], exponent};
}

// 2^k / 5^count (count >= 1) by long division, k chosen so that the
// quotient has `bits` bits; `remainder` is what is left of 5^count.
struct Division {
  Wide quotient;
  std::uint64_t remainder;
  std::int32_t exponent;  // 10^-count = quotient * 2^exponent, truncated
};

constexpr Division one_over_power_of_five(std::int32_t count, int bits) {
  std::uint64_t five_power = 1;
  for (std::int32_t i = 0; i < count; ++i) five_power *= 5;
  int divisor_bits = 0;
  while ((five_power >> divisor_bits) != 0) ++divisor_bits;
  // 2^k / 5^count lies in [2^(k - divisor_bits), 2^(k - divisor_bits + 1)).
  const int k = bits - 1 + divisor_bits;
  Wide quotient{0, 0};
  std::uint64_t remainder = 0;
  for (int bit = k; bit >= 0; --bit) {
    remainder = remainder * 2 + (bit == k ? 1 : 0);
    quotient = {(quotient.high << 1) | (quotient.low >> 63), quotient.low << 1};
    if (remainder >= five_power) {
      remainder -= five_power;
      quotient.low |= 1;
    }
  }
  return {quotient, remainder, -k - count};
}

constexpr Power rounded_to_64(Bound b) {
  const bool up = (b.low >> 63) != 0;
  if (up && b.high == ~std::uint64_t{0}) {
    return {std::uint64_t{1} << 63, b.exponent + 65};
  }
  return {b.high + (up ? 1 : 0), b.exponent + 64};
}

struct PowerTables {
  Power group[largest_group + 1];  // 10^(-16a)
  Power single[group_power];       // 10^-c
};

constexpr PowerTables make_power_tables() {
  PowerTables tables{};
  // 10^-16 between two 128-bit bounds.
  const Division d = one_over_power_of_five(group_power, 128);
  const Bound step_low{d.quotient.high, d.quotient.low, d.exponent};
  Bound step_high = step_low;
  if (d.remainder != 0 && ++step_high.low == 0) ++step_high.high;
  Bound low{std::uint64_t{1} << 63, 0, -127};
  Bound high = low;
  for (std::int32_t a = 0; a <= largest_group; ++a) {
    const Power l = rounded_to_64(low);
    const Power h = rounded_to_64(high);
    if (l.significand != h.significand || l.exponent != h.exponent) {
      throw "the bounds of a power do not round alike";
    }
    tables.group[a] = l;
    low = multiply_bounds(low, step_low, false);
    high = multiply_bounds(high, step_high, true);
  }
  tables.single[0] = {std::uint64_t{1} << 63, -63};
  for (std::int32_t c = 1; c < group_power; ++c) {
    // 65 bits, then rounded to 64: 5^c is odd, so there is no tie.
    const Division s = one_over_power_of_five(c, 65);
    const std::uint64_t q = (s.quotient.high << 63) | (s.quotient.low >> 1);
    const bool up = (s.quotient.low & 1) != 0;
    tables.single[c] = up && q == ~std::uint64_t{0}
                           ? Power{std::uint64_t{1} << 63, s.exponent + 2}
                           : Power{q + (up ? 1 : 0), s.exponent + 1};
  }
  return tables;
}

constexpr PowerTables power_tables = make_power_tables();

// --------------------------------------------------------- the estimate

// log10(2) * 2^31, rounded down: floor(e * this / 2^31) is floor(e *
// log10(2)) for every exponent of the format, or one less where e *
// log10(2) lies within 10^-5 of a whole number; the range check below
// keeps the estimate where its bounds hold either way.
constexpr std::uint64_t log10_of_two_scaled = 646456993;

constexpr std::uint64_t smallest_estimate = 100000000000000000u;  // 10^17
constexpr std::uint64_t largest_estimate = std::uint64_t{1} << 62;

// The estimate of x = q / 10^n within 2, or 0 when it is not in the range
// the bounds are made for.
std::uint64_t estimate_of_quotient(IntegerExtended q, std::int32_t n) {
  const Power& g = power_tables.group[n / group_power];
  const Power& s = power_tables.single[n % group_power];
  // 10^-n to 64 bits, truncated: with the two roundings below 2^-62.
  const Wide f = multiply_wide(g.significand, s.significand);
  std::int32_t f_exponent = g.exponent + s.exponent + 64;
  std::uint64_t factor = f.high;
  if ((factor >> 63) == 0) {
    factor = (factor << 1) | (f.low >> 63);
    --f_exponent;
  }
  // q * 10^-n: q is significand * 2^(exponent - 63).
  const Wide p = multiply_wide(q.significand, factor);
  const std::int32_t shift = -(q.exponent - 63 + f_exponent) - 64;
  if (shift < 1 || shift > 63) return 0;
  const std::uint64_t x = p.high >> shift;
  return x < smallest_estimate || x > largest_estimate ? 0 : x;
}

// What emit_digits_of_integer writes for `integer` into a copy of the
// state of `from`.
bool walk_copy(std::uint64_t integer, std::int32_t quotients_before,
               const WorkText& from, WorkText& to) {
  to.length = from.length;
  to.digits_left = from.digits_left;
  to.decimal_exponent = from.decimal_exponent;
  std::memcpy(to.chars, from.chars, static_cast<std::size_t>(from.length));
  return emit_digits_of_integer(integer, quotients_before, to);
}

bool same_walk(const WorkText& a, const WorkText& b) {
  return a.length == b.length && a.digits_left == b.digits_left &&
         a.decimal_exponent == b.decimal_exponent &&
         std::memcmp(a.chars, b.chars, static_cast<std::size_t>(a.length)) == 0;
}

}  // namespace

bool estimate_quotient(IntegerExtended q, QuotientEstimate& estimate) {
  // n, so that q / 10^n lies in [10^17, 2 * 10^18): q is below
  // 2^(exponent + 1), so below 10^(k + 1.302) with k = floor(exponent *
  // log10(2)), and at least 10^k; n = k - 17.
  const std::int32_t k = static_cast<std::int32_t>(
      (static_cast<std::uint64_t>(q.exponent) * log10_of_two_scaled) >> 31);
  const std::int32_t n = k - 17;
  if (n < 1) return false;

  // x, and the bound of the divisions and of the estimate, each rounded up.
  const std::uint64_t x = estimate_of_quotient(q, n);
  const std::uint64_t chain_bound =
      ((static_cast<std::uint64_t>(n) * (x >> 32) * 2 / 5) >> 31) + 1 + 1;
  const std::uint64_t bound = chain_bound + 2;
  if (x < smallest_estimate + bound) return false;
  estimate = {n, x, bound};
  return true;
}

bool emit_large_integer_digits(IntegerExtended q, WorkText& work) {
  // 1. The estimate of one quotient, and how far its integer part may lie
  //    from it.
  QuotientEstimate e;
  if (!estimate_quotient(q, e)) return false;

  // 2. The walk over the digits of both ends of that range.
  WorkText lower;
  WorkText upper;
  if (!walk_copy(e.x - e.bound, e.n, work, lower) ||
      !walk_copy(e.x + e.bound, e.n, work, upper)) {
    return false;
  }

  // 3. Where both ends give the same, that is what the quotients give.
  if (!same_walk(lower, upper)) return false;
  std::memcpy(work.chars, lower.chars, static_cast<std::size_t>(lower.length));
  work.length = lower.length;
  work.digits_left = lower.digits_left;
  work.decimal_exponent = lower.decimal_exponent;
  return true;
}
