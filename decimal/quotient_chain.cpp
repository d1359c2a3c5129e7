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

constexpr int jump_patterns = chain_jump_steps + 1;
constexpr std::uint64_t jump_divisor = 625;

struct JumpTables {
  std::uint64_t threshold[chain_jump_steps];  // ascending
  int total_shift[jump_patterns];
  std::uint16_t low_part[jump_divisor][jump_patterns];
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

constexpr JumpTables make_jump_tables() {
  JumpTables tables{};
  shift_thresholds(shift_sum, tables.threshold);
  for (int pattern = 0; pattern < jump_patterns; ++pattern) {
    // A significand that has reached exactly `pattern` thresholds.
    const std::uint64_t m = pattern == 0 ? std::uint64_t{1} << 63
                                         : tables.threshold[pattern - 1];
    int shifts[chain_jump_steps] = {};
    std::uint64_t q = m;
    for (int i = 0; i < chain_jump_steps; ++i) {
      shifts[i] = shift_of(q);
      q = divide_significand(q, shifts[i]);
      tables.total_shift[pattern] += shifts[i];
    }
    for (std::uint64_t b = 0; b < jump_divisor; ++b) {
      std::uint64_t g = b;
      for (int i = 0; i < chain_jump_steps; ++i) {
        g = ((g << shifts[i]) + 2) / 5;
      }
      tables.low_part[b][pattern] = static_cast<std::uint16_t>(g);
      if (g > tables.largest_low_part) tables.largest_low_part = g;
    }
  }
  return tables;
}

constexpr JumpTables jump_tables = make_jump_tables();
static_assert(jump_tables.largest_low_part <= 0xFFFF,
              "g4 fits its 16-bit table entry");

// m4 and the sum of the four shifts.
struct Jump {
  std::uint64_t significand;
  int total_shift;
};

constexpr Jump jump(std::uint64_t m) {
  const std::uint64_t a = m / jump_divisor;
  const std::uint64_t b = m - a * jump_divisor;
  int pattern = 0;
  for (const std::uint64_t threshold : jump_tables.threshold) {
    pattern += m >= threshold ? 1 : 0;
  }
  const int s = jump_tables.total_shift[pattern];
  return {(a << s) + jump_tables.low_part[b][pattern], s};
}

// Where the shifts change, and at both ends of the range, the tables give
// what four single steps give.
constexpr bool jump_agrees_with_single_steps(std::uint64_t m) {
  std::uint64_t q = m;
  int sum = 0;
  for (int i = 0; i < chain_jump_steps; ++i) {
    const int s = shift_of(q);
    q = divide_significand(q, s);
    sum += s;
  }
  const Jump j = jump(m);
  return j.significand == q && j.total_shift == sum;
}

constexpr bool jump_agrees_at_thresholds() {
  for (const std::uint64_t t : jump_tables.threshold) {
    if (!jump_agrees_with_single_steps(t - 1) ||
        !jump_agrees_with_single_steps(t)) {
      return false;
    }
  }
  return jump_agrees_with_single_steps(std::uint64_t{1} << 63) &&
         jump_agrees_with_single_steps(~std::uint64_t{0});
}
static_assert(jump_agrees_at_thresholds(),
              "four steps at once agree with four single steps");

}  // namespace

IntegerExtended divide_by_ten(IntegerExtended q) {
  const int s = shift_of(q.significand);
  return {divide_significand(q.significand, s), q.exponent - 1 - s};
}

IntegerExtended divide_by_ten_steps(IntegerExtended q) {
  const Jump j = jump(q.significand);
  return {j.significand, q.exponent - chain_jump_steps - j.total_shift};
}
