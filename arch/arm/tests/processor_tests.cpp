// What 32-bit ARM adds for the handler: the run-time library's integer
// divisions, which give 0 for a zero divisor.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

namespace {

// A value the compiler cannot see through: a division by zero is undefined
// in C++, so the compiler may fold a visible one away (1 / d into d == 1,
// q / d == 0 into d > q), and then no helper runs.
template <typename Integer>
Integer opaque(Integer value) {
  asm volatile("" : "+r"(value));
  return value;
}

template <typename Integer>
Integer quotient(Integer dividend, Integer divisor) {
  return opaque(static_cast<Integer>(opaque(dividend) / opaque(divisor)));
}

// Every helper the compiler divides with (32 and 64 bits, signed and
// unsigned) gives 0 for a zero divisor and raises no signal: with SIGFPE's
// default action a raise would end this test.
TEST(Arm, DivisionHelpersGiveZeroForAZeroDivisor) {
  std::signal(SIGFPE, SIG_DFL);
  EXPECT_EQ(quotient<std::uint32_t>(7, 0), 0u);
  EXPECT_EQ(quotient<std::int32_t>(-7, 0), 0);
  EXPECT_EQ(quotient<std::uint64_t>(7, 0), 0u);
  EXPECT_EQ(quotient<std::int64_t>(-7, 0), 0);
  EXPECT_EQ(quotient<std::uint32_t>(7, 2), 3u);
  EXPECT_EQ(quotient<std::int64_t>(-7, 2), -3);
}

}  // namespace
