// The two-word 128-bit integer (fpu/soft/two_word_integer.h) against the
// compiler's own, operation by operation, on random words and on the words
// where carries, borrows and shifts across the halves happen.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "fpu/soft/two_word_integer.h"

namespace {

__extension__ typedef unsigned __int128 Builtin;
using soft::TwoWords;

TwoWords two_words(Builtin x) {
  return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

Builtin builtin(TwoWords x) { return (Builtin{x.high()} << 64) | x.low(); }

::testing::AssertionResult same(TwoWords found, Builtin expected) {
  if (builtin(found) == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "found " << found.high() << ':' << found.low()
         << ", the built-in type gives "
         << static_cast<std::uint64_t>(expected >> 64) << ':'
         << static_cast<std::uint64_t>(expected);
}

// Words at the edges of a half (0, 1, all ones, the top bit, 2^32 - 1 and
// its neighbours) and random ones, in both halves.
class Words {
 public:
  std::uint64_t word() {
    constexpr std::uint64_t edges[] = {0,
                                       1,
                                       ~std::uint64_t{0},
                                       std::uint64_t{1} << 63,
                                       (std::uint64_t{1} << 63) - 1,
                                       0xFFFFFFFFu,
                                       std::uint64_t{1} << 32,
                                       0xFFFFFFFF00000000u};
    const std::uint64_t r = random_();
    switch (r % 4) {
      case 0:
        return edges[(r >> 8) % 8];
      case 1:
        return random_() >> (r >> 8) % 64;  // short ones
      default:
        return random_();
    }
  }
  Builtin wide() { return (Builtin{word()} << 64) | word(); }
  int count() { return static_cast<int>(random_() % 128); }

 private:
  std::mt19937_64 random_{20261230};
};

TEST(TwoWords, SumsDifferencesAndProducts) {
  Words words;
  for (int i = 0; i < 200000; ++i) {
    const Builtin a = words.wide();
    const Builtin b = words.wide();
    ASSERT_TRUE(same(two_words(a) + two_words(b), a + b));
    ASSERT_TRUE(same(two_words(a) - two_words(b), a - b));
    ASSERT_TRUE(same(two_words(a) * two_words(b), a * b));
    const std::uint64_t x = words.word();
    const std::uint64_t y = words.word();
    ASSERT_TRUE(same(TwoWords{x} * y, Builtin{x} * y)) << x << ' ' << y;
    TwoWords incremented = two_words(a);
    ASSERT_TRUE(same(++incremented, a + 1));
  }
}

TEST(TwoWords, ShiftsAndBits) {
  Words words;
  for (int i = 0; i < 200000; ++i) {
    const Builtin a = words.wide();
    const Builtin b = words.wide();
    const int count = i < 128 ? i : words.count();
    ASSERT_TRUE(same(two_words(a) << count, a << count)) << count;
    ASSERT_TRUE(same(two_words(a) >> count, a >> count)) << count;
    ASSERT_TRUE(same(two_words(a) & two_words(b), a & b));
    ASSERT_TRUE(same(two_words(a) | two_words(b), a | b));
    const Builtin c = i % 3 == 0 ? a : b;  // equal now and then
    ASSERT_EQ(two_words(a) == two_words(c), a == c);
    ASSERT_EQ(two_words(a) != two_words(c), a != c);
    ASSERT_EQ(two_words(a) < two_words(c), a < c);
    ASSERT_EQ(two_words(a) > two_words(c), a > c);
    ASSERT_EQ(two_words(a) <= two_words(c), a <= c);
    ASSERT_EQ(two_words(a) >= two_words(c), a >= c);
    ASSERT_EQ(static_cast<std::uint32_t>(two_words(a)),
              static_cast<std::uint32_t>(a));
  }
}

// Quotients by every kind of divisor: short ones (one 32-bit digit), ones
// with the top bit set, and the dividends the unit divides (a significand
// shifted by 64) where the estimate of a digit is too large.
TEST(TwoWords, QuotientsAndRemainders) {
  Words words;
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t divisor = words.word() | (i % 2 == 0 ? 0 : 1);
    if (divisor == 0) continue;
    const Builtin dividend =
        i % 5 == 0 ? Builtin{words.word()} << 64 : words.wide();
    const soft::TwoWordsQuotient q = soft::divide_wide(two_words(dividend),
                                                       divisor);
    ASSERT_TRUE(same(q.quotient, dividend / divisor)) << divisor;
    ASSERT_EQ(q.remainder, static_cast<std::uint64_t>(dividend % divisor))
        << std::hex << static_cast<std::uint64_t>(dividend >> 64) << ':'
        << static_cast<std::uint64_t>(dividend) << " / " << divisor;
  }
}

// The division is constexpr, as the unit's tables need it.
static_assert(soft::divide_wide(soft::TwoWords{5, 7}, 10).remainder ==
                  ((Builtin{5} << 64) + 7) % 10,
              "a quotient formed by the compiler");

}  // namespace
