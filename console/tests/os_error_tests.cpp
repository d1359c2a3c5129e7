// The translation of system read errors into io_result codes.
#include <gtest/gtest.h>

#include "console/text_stream.h"

namespace {

// Pins the translation table: some codes pass unchanged, others change (32, 145 and 183 all give
// 5), and 0x10007 gives 7, its low 16 bits.
TEST(IoResultFromOsError, Table) {
  struct Case {
    std::uint32_t code;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {0, 0},       {2, 2},       {6, 6},        {18, 18},
      {19, 150},    {23, 154},    {31, 162},     {32, 5},
      {33, 33},     {109, 109},   {145, 5},      {183, 5},
      {232, 232},   {0x10007, 7}, {0xFFFFFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(io_result_from_os_error(c.code), c.expected) << c.code;
  }
}

}  // namespace
