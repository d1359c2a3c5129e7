// The standard streams over the fake platform: standard input on handle 0,
// standard output on 1, standard error on 2.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/stream_steps.h"
#include "platform/fake/fake_platform.h"

constexpr platform::Handle input_handle = 0;
constexpr platform::Handle output_handle = 1;
constexpr platform::Handle error_handle = 2;

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_platform::reset();
    io_result = 0;
  }
  void TearDown() override { io_result = 0; }

  // Standard output is a console when `output_is_device`, else a file.
  static void open(bool output_is_device = false) {
    fake_platform::set_character_device(output_handle, output_is_device);
    open_standard_streams();
  }

  static void open_with_input(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
      fake_platform::add_input(input_handle, piece);
    }
    open();
  }

  static void write(TextStream& stream, const std::string& text,
                    std::int32_t width = 0) {
    write_text(stream, text.data(), static_cast<std::int32_t>(text.size()),
               width);
  }

  // The sizes of the write calls on the handle so far.
  static std::vector<std::uint32_t> write_sizes(platform::Handle handle) {
    std::vector<std::uint32_t> sizes;
    for (const auto& call : fake_platform::writes(handle)) {
      sizes.push_back(static_cast<std::uint32_t>(call.bytes.size()));
    }
    return sizes;
  }

  // Every byte console_in still has to give, read one at a time.
  static std::string rest_of_input() {
    std::string bytes;
    while (check_readable(console_in) &&
           console_in.position < console_in.limit) {
      bytes += static_cast<char>(read_char(console_in));
    }
    return bytes;
  }

  // The byte at the read position of console_in; "" at end of input.
  static std::string byte_at_position() {
    if (console_in.position >= console_in.limit) return "";
    return std::string(1, static_cast<char>(console_in.buffer[console_in.position]));
  }
};
