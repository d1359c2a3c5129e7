// Whole runs of the dialogue with every byte 0 to 255 as the operation: only
// the four operation bytes compute, every other byte writes "operation not".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/fake/fake_platform.h"
#include "tests/harness/dialogue_run.h"

namespace {

TEST(OperationBytes, OnlyTheFourOperationsCompute) {
  // 7 and 2 under each operation; every byte not in the table is none.
  const std::map<int, std::string> results = {
      {'+', " 9.000"}, {'-', " 5.000"}, {'*', "14.000"}, {'/', " 3.500"}};
  for (int byte = 0; byte <= 255; ++byte) {
    SCOPED_TRACE("operation byte " + std::to_string(byte));
    fake_platform::reset();
    fake_platform::add_input(
        input_handle, "7\r\n2\r\n" + std::string(1, static_cast<char>(byte)) +
                          "\r\n\r\n");
    const DialogueEnd end = run_dialogue_over_fake();

    const auto found = results.find(byte);
    const std::string line =
        found == results.end() ? "operation not" : found->second;
    EXPECT_EQ(end.exit_code, 0u);
    EXPECT_EQ(fake_platform::written(output_handle),
              prompt_a + prompt_b + prompt_operation + line + "\r\n");
  }
}

}  // namespace
