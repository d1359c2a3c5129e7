// Rounding carries inside the text under construction.
#include <gtest/gtest.h>

#include <string>

#include "decimal/work_text.h"

namespace {

std::string text_of(const WorkText& work) {
  return std::string(work.chars, static_cast<std::size_t>(work.length));
}

WorkText with_digits(const char* digits) {
  WorkText work;
  start_work_text(work, 15);
  for (const char* d = digits; *d != '\0'; ++d) {
    append_digit(work, Extended(*d - '0'));
  }
  return work;
}

TEST(WorkText, CarryRunsThroughNinesIntoTheCarryDigit) {
  WorkText work = with_digits("1299");
  round_up_digits(work, work.length - 1);
  EXPECT_EQ(text_of(work), " 01300");
  work = with_digits("999");
  round_up_digits(work, work.length - 1);
  EXPECT_EQ(text_of(work), " 1000");
}

// A digit that came out as ten is written as '0' and carried left.
TEST(WorkText, DigitOfTenCarries) {
  WorkText work = with_digits("19");
  append_digit(work, Extended(10));
  EXPECT_EQ(text_of(work), " 0200");
}

}  // namespace
