// The mantissa of parse_real read from its digits (long_mantissa.h), and
// the products by ten of its long tail, rounded one at a time as the unit
// rounds them, computed on the significand as an integer.
//
// One product. With the value m * 2^e, m in [2^63, 2^64), ten times it is
// 5m * 2^(e + 1), and 5m has 66 or 67 bits. Rounded to 64 it is
// round(5m / 2^s) * 2^(e + 1 + s), with s = 2 while 5m < 2^66 and s = 3
// from there. Neither rounds up out of 64 bits: below the switch 5m is at
// most 2^66 - 4 (a multiple of 5), so 5m / 4 is at most 2^64 - 1, and above
// it 5m / 8 < 5 * 2^61.
//
// Four products at once. Let S be the sum of the four shifts and write
// m = 2^S * a + b with b < 2^S. After i products the significand is
//   5^i * 2^(S - S_i) * a + g_i,
// where S_i is the sum of the first i shifts, g_0 = b and g_i is g_(i-1)
// times five rounded by the i-th shift. That holds because adding an even
// integer to a number does not change how it rounds to the nearest even
// integer, and for i < 4 the first term is a multiple of 2^(S - S_i),
// which is at least 4. At the fourth product the first term is 625a, odd
// when a is: there a tie of g goes to odd, so that the sum is even. So
// the fourth significand is 625a + g_4, where g_4 depends on b, on a's
// last bit and on the shifts alone.
//
// The shifts depend on m only through the powers of two the products fall
// between, each passed at a threshold of m of its own (shift_thresholds.h).
// The number of thresholds m has reached thus names all four shifts, S
// included; with the eleven low bits of m (b, and a's last bit,
// for S of 9 or 10) it names 625a + g_4 as c * (m >> 11) + table entry.
// Both tables are built here by the single products themselves. The
// entries of the five patterns for the same low bits share one 64-bit
// word, 12 bits each, so that the word is loaded while the pattern is
// still being counted.
#include "decimal/long_mantissa.h"

#include "decimal/digit_run.h"
#include "decimal/shift_thresholds.h"

namespace {

// The largest M that takes any digit exactly: M x 10 + 9 < 2^64.
constexpr std::uint64_t largest_exact_before_digit =
    (~std::uint64_t{0} - 9) / 10;
// M below this takes any eight digits exactly: M x 10^8 + 99999999 < 2^64.
constexpr std::uint64_t eight_digits_fit_below = 100000000000u;

constexpr int products_at_once = 4;
constexpr int threshold_patterns = products_at_once + 1;
constexpr int low_bits = 11;
constexpr std::uint64_t low_count = std::uint64_t{1} << low_bits;

// The smallest m with 5m >= 2^66: (2^66 + 1) / 5, since 2^66 = 5k + 4.
constexpr std::uint64_t shift_three_from = ~std::uint64_t{0} / 5 * 4 + 1;

constexpr int shift_of(std::uint64_t m) {
  return m >= shift_three_from ? 3 : 2;
}

// 5g / 2^s rounded to nearest. A tie goes to the even result, or to the
// odd one when `odd_offset`: the caller adds an odd part to the result,
// and the sum must come out even.
constexpr std::uint64_t five_times_rounded(std::uint64_t g, int s,
                                           bool odd_offset) {
  const std::uint64_t five_low = (g & ((std::uint64_t{1} << s) - 1)) * 5;
  const std::uint64_t whole = (g >> s) * 5 + (five_low >> s);
  const std::uint64_t rest = five_low & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  const bool odd = ((whole & 1) != 0) != odd_offset;
  return whole + (rest > half || (rest == half && odd) ? 1 : 0);
}

// One product: the new significand; the exponent grows by 1 + s.
struct Product {
  std::uint64_t significand;
  int exponent_increase;
};

constexpr Product times_ten(std::uint64_t m) {
  const int s = shift_of(m);
  return {five_times_rounded(m, s, false), 1 + s};
}

constexpr int entry_bits = 12;

struct FourProductTables {
  std::uint64_t threshold[products_at_once];  // ascending
  int total_shift[threshold_patterns];
  std::uint64_t multiplier[threshold_patterns];  // 625 * 2^(11 - S)
  // Entry of pattern p at bits 12p to 12p + 11.
  std::uint64_t low_parts[low_count];
  std::uint64_t largest_low_part;
};

// Sum of the shifts of the first `products` products from m.
constexpr int shift_sum(std::uint64_t m, int products) {
  int sum = 0;
  for (int i = 0; i < products; ++i) {
    const Product p = times_ten(m);
    m = p.significand;
    sum += p.exponent_increase - 1;
  }
  return sum;
}

constexpr FourProductTables make_four_product_tables() {
  FourProductTables tables{};
  shift_thresholds(shift_sum, tables.threshold);
  for (int pattern = 0; pattern < threshold_patterns; ++pattern) {
    // A significand that has reached exactly `pattern` thresholds.
    std::uint64_t m =
        pattern == 0 ? std::uint64_t{1} << 63 : tables.threshold[pattern - 1];
    int shifts[products_at_once] = {};
    for (int i = 0; i < products_at_once; ++i) {
      const Product p = times_ten(m);
      shifts[i] = p.exponent_increase - 1;
      tables.total_shift[pattern] += shifts[i];
      m = p.significand;
    }
    const int total = tables.total_shift[pattern];
    if (total > low_bits - 1) throw "a's last bit lies in the low bits";
    tables.multiplier[pattern] = std::uint64_t{625} << (low_bits - total);
    for (std::uint64_t low = 0; low < low_count; ++low) {
      const std::uint64_t a_low = low >> total;  // a's bits among the low
      std::uint64_t g = low & ((std::uint64_t{1} << total) - 1);
      for (int i = 0; i < products_at_once; ++i) {
        const bool last = i == products_at_once - 1;
        g = five_times_rounded(g, shifts[i], last && (a_low & 1) != 0);
      }
      const std::uint64_t entry = 625 * a_low + g;
      tables.low_parts[low] |= entry << (entry_bits * pattern);
      if (entry > tables.largest_low_part) tables.largest_low_part = entry;
    }
  }
  return tables;
}

constexpr FourProductTables four_product_tables = make_four_product_tables();
static_assert(four_product_tables.largest_low_part < (1u << entry_bits),
              "625a's low part and g_4 fit a 12-bit entry");
// S, and with it the multiplier, changes at the last threshold alone.
constexpr bool total_shift_changes_once() {
  for (int p = 1; p < threshold_patterns - 1; ++p) {
    if (four_product_tables.total_shift[p] !=
        four_product_tables.total_shift[0]) {
      return false;
    }
  }
  return true;
}
static_assert(total_shift_changes_once() &&
                  four_product_tables.total_shift[threshold_patterns - 1] ==
                      four_product_tables.total_shift[0] + 1,
              "S grows by one at the last threshold");

// entry_bits when m has reached the threshold t, 0 before it: both lie in
// [2^63, 2^64), so t - 1 - m wraps past 2^63 exactly when m >= t. (Plain
// comparisons invite the compiler to branch on a pattern that nothing
// predicts, and to add them up one after the other.)
constexpr std::uint64_t entry_bits_if_reached(std::uint64_t m,
                                              std::uint64_t t) {
  return (std::uint64_t{0} - ((t - 1 - m) >> 63)) & entry_bits;
}

constexpr Product four_products(std::uint64_t m) {
  const FourProductTables& t = four_product_tables;
  const std::uint64_t word = t.low_parts[m & (low_count - 1)];
  const std::uint64_t shift =
      (entry_bits_if_reached(m, t.threshold[0]) +
       entry_bits_if_reached(m, t.threshold[1])) +
      (entry_bits_if_reached(m, t.threshold[2]) +
       entry_bits_if_reached(m, t.threshold[3]));
  const std::uint64_t last = (t.threshold[products_at_once - 1] - 1 - m) >> 63;
  const std::uint64_t entry = (word >> shift) & ((1u << entry_bits) - 1);
  const std::uint64_t multiplier = t.multiplier[0] >> last;
  return {multiplier * (m >> low_bits) + entry,
          products_at_once + t.total_shift[0] + static_cast<int>(last)};
}

// Where the shifts change, and at both ends of the range, the tables give
// what four single products give.
constexpr bool four_products_agree_with_single(std::uint64_t m) {
  std::uint64_t q = m;
  int increase = 0;
  for (int i = 0; i < products_at_once; ++i) {
    const Product p = times_ten(q);
    q = p.significand;
    increase += p.exponent_increase;
  }
  const Product j = four_products(m);
  return j.significand == q && j.exponent_increase == increase;
}

constexpr bool four_products_agree_at_thresholds() {
  for (const std::uint64_t t : four_product_tables.threshold) {
    for (std::uint64_t k = 0; k < 4; ++k) {
      const bool below_normal = t - 1 - k < std::uint64_t{1} << 63;
      if ((!below_normal && !four_products_agree_with_single(t - 1 - k)) ||
          !four_products_agree_with_single(t + k)) {
        return false;
      }
    }
  }
  return four_products_agree_with_single(std::uint64_t{1} << 63) &&
         four_products_agree_with_single(~std::uint64_t{0});
}
static_assert(four_products_agree_at_thresholds(),
              "four products at once agree with four single products");

}  // namespace

const char* take_mantissa_digits(const char* next, const char* end,
                                 Mantissa& m) {
  // Exact while every sum fits the integer: eight digits at a time while
  // the integer takes them (below 10^11, so that x 10^8 + 99999999 fits),
  // then one at a time.
  if (!m.rounded_form) {
    std::uint64_t exact = m.exact;
    while (end - next >= 8 && exact < eight_digits_fit_below &&
           eight_digits_at(next)) {
      exact = exact * 100000000 + eight_digits_value(next);
      next += 8;
    }
    for (; next < end; ++next) {
      const unsigned digit = digit_of(*next);
      if (digit > 9 || exact > largest_exact_before_digit) break;
      exact = exact * 10 + digit;
    }
    m.exact = exact;
    if (next == end || !is_digit(*next)) return next;
    m.rounded_form = true;
    m.rounded = Extended(exact);
  }

  // The steps themselves until M reaches 2^65: one or two digits (M is
  // above 1.8 x 10^18 when it leaves the integer).
  if (m.products == 0) {
    constexpr Extended ten = Extended(10);
    for (; next < end && is_digit(*next); ++next) {
      if (!(m.rounded < digits_only_counted_from)) break;
      const Extended shifted = m.rounded * ten;
      m.rounded = shifted + Extended(*next - '0');
    }
  }

  // From there on only the count of the digits matters.
  const char* const start = next;
  next = skip_digits(next, end);
  m.products += static_cast<std::int32_t>(next - start);
  return next;
}

Extended mantissa_value(const Mantissa& m) {
  if (!m.rounded_form) return Extended(m.exact);
  if (m.products == 0) return m.rounded;
  return times_ten_rounded(m.rounded, m.products);
}

Extended times_ten_rounded(Extended value, std::int32_t count) {
  const ExtendedBits bits = extended_bits(value);
  std::uint64_t m = bits.significand;
  std::int32_t exponent = bits.exponent;
  for (; count >= products_at_once; count -= products_at_once) {
    const Product p = four_products(m);
    m = p.significand;
    exponent += p.exponent_increase;
  }
  for (; count > 0; --count) {
    const Product p = times_ten(m);
    m = p.significand;
    exponent += p.exponent_increase;
  }
  return extended_from_bits(
      {bits.sign, static_cast<std::uint16_t>(exponent), m});
}
