// Divisions by ten on the significand as an integer (quotient_chain.h),
// one at a time and four at a time from tables.
#include "decimal/quotient_chain.h"

#include "decimal/shift_thresholds.h"

namespace {

// 5 * 2^61: from here on m * 4 / 5 reaches 2^63, so s is 2.
constexpr std::uint64_t shift_two_from = std::uint64_t{5} << 61;

constexpr int shift_of(std::uint64_t m) { return m >= shift_two_from ? 2 : 3; }

// floor((m * 2^s + 2) / 5) without leaving 64 bits: with m = 5a + b it is
// a * 2^s + floor((b * 2^s + 2) / 5).
constexpr std::uint64_t divide_significand(std::uint64_t m, int s) {
  const std::uint64_t a = m / 5;
  const std::uint64_t b = m % 5;
  return (a << s) + ((b << s) + 2) / 5;
}

// ---------------------------------------------------------------- four steps
//
// Write m = 625a + b (625 = 5^4). Each step divides m * 2^s + 2 by five, and
// 5^k * a * 2^S passes through whole, so after the four steps
//   m4 = a * 2^S + g4,
// where S is the sum of the four shifts and g4 is the same chain run on b
// alone: g0 = b, g(i) = floor((g(i-1) * 2^s(i) + 2) / 5). The shifts depend
// on m only through the powers of two the quotients fall between: as m grows
// through [2^63, 2^64) each of the four quotients passes one power of two,
// at a threshold of its own. The number of thresholds m has reached thus
// names the shifts, and with b it names g4: both are tables, built here by
// the single steps themselves.

constexpr int threshold_patterns = quotients_at_once + 1;
constexpr std::uint64_t five_to_the_four = 625;

struct FourQuotientTables {
  std::uint64_t threshold[quotients_at_once];  // ascending
  int total_shift[threshold_patterns];
  std::uint16_t low_part[five_to_the_four][threshold_patterns];
  std::uint64_t largest_low_part;
};

// Sum of the first `steps` shifts of the chain from m.
constexpr int shift_sum(std::uint64_t m, int steps) {
  int sum = 0;
  for (int i = 0; i < steps; ++i) {
    const int s = shift_of(m);
    m = divide_significand(m, s);
    sum += s;
  }
  return sum;
}

constexpr FourQuotientTables make_four_quotient_tables() {
  FourQuotientTables tables{};
  shift_thresholds(shift_sum, tables.threshold);
  for (int pattern = 0; pattern < threshold_patterns; ++pattern) {
    // A significand that has reached exactly `pattern` thresholds.
    const std::uint64_t m = pattern == 0 ? std::uint64_t{1} << 63
                                         : tables.threshold[pattern - 1];
    int shifts[quotients_at_once] = {};
    std::uint64_t q = m;
    for (int i = 0; i < quotients_at_once; ++i) {
      shifts[i] = shift_of(q);
      q = divide_significand(q, shifts[i]);
      tables.total_shift[pattern] += shifts[i];
    }
    for (std::uint64_t b = 0; b < five_to_the_four; ++b) {
      std::uint64_t g = b;
      for (int i = 0; i < quotients_at_once; ++i) {
        g = ((g << shifts[i]) + 2) / 5;
      }
      tables.low_part[b][pattern] = static_cast<std::uint16_t>(g);
      if (g > tables.largest_low_part) tables.largest_low_part = g;
    }
  }
  return tables;
}

constexpr FourQuotientTables four_quotient_tables = make_four_quotient_tables();
static_assert(four_quotient_tables.largest_low_part <= 0xFFFF,
              "g4 fits its 16-bit table entry");

// m4 and the sum of the four shifts.
struct FourQuotients {
  std::uint64_t significand;
  int total_shift;
};

constexpr FourQuotients four_quotients(std::uint64_t m) {
  const std::uint64_t a = m / five_to_the_four;
  const std::uint64_t b = m - a * five_to_the_four;
  int pattern = 0;
  for (const std::uint64_t threshold : four_quotient_tables.threshold) {
    pattern += m >= threshold ? 1 : 0;
  }
  const int s = four_quotient_tables.total_shift[pattern];
  return {(a << s) + four_quotient_tables.low_part[b][pattern], s};
}

// Where the shifts change, and at both ends of the range, the tables give
// what four single steps give.
constexpr bool four_quotients_agree_with_single(std::uint64_t m) {
  std::uint64_t q = m;
  int sum = 0;
  for (int i = 0; i < quotients_at_once; ++i) {
    const int s = shift_of(q);
    q = divide_significand(q, s);
    sum += s;
  }
  const FourQuotients j = four_quotients(m);
  return j.significand == q && j.total_shift == sum;
}

constexpr bool four_quotients_agree_at_thresholds() {
  for (const std::uint64_t t : four_quotient_tables.threshold) {
    if (!four_quotients_agree_with_single(t - 1) ||
        !four_quotients_agree_with_single(t)) {
      return false;
    }
  }
  return four_quotients_agree_with_single(std::uint64_t{1} << 63) &&
         four_quotients_agree_with_single(~std::uint64_t{0});
}
static_assert(four_quotients_agree_at_thresholds(),
              "four steps at once agree with four single steps");

}  // namespace

IntegerExtended divide_by_ten(IntegerExtended q) {
  const int s = shift_of(q.significand);
  return {divide_significand(q.significand, s), q.exponent - 1 - s};
}

IntegerExtended divide_by_ten_steps(IntegerExtended q) {
  const FourQuotients j = four_quotients(q.significand);
  return {j.significand, q.exponent - quotients_at_once - j.total_shift};
}
