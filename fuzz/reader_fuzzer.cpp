// The readers of console_in on any bytes, through the dialogue's read
// sequence (number, line end, number, line end, character, line end, line
// end), repeated while the input lasts and no error stops it.
//
// Every way of cutting the bytes into pieces (a file or a pipe may deliver
// any) must give the numbers, characters and codes that the reading rules
// give on the whole input at once. A read that fails ends the input where
// it stands with its code pending: the operations before it are unchanged
// and the one it falls in ends with that code, or with 106 when it was a
// number read whose token was rejected. A broken pipe (error 109) is end of
// input with no code: the same as a read that delivers nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/stream_steps.h"
#include "fuzz/flat_input.h"
#include "fuzz/fuzz_check.h"
#include "platform/fake/fake_platform.h"

namespace {

constexpr platform::Handle input_handle = 0;
constexpr int max_rounds = 64;

enum class Op : char { number = 'R', character = 'C', line_end = 'L' };
constexpr Op dialogue_reads[] = {Op::number,    Op::line_end, Op::number,
                                 Op::line_end,  Op::character,
                                 Op::line_end,  Op::line_end};

struct Result {
  Op op;
  unsigned char bits[10];  // the extended value, or the character
  std::uint16_t code;

  bool operator==(const Result& other) const {
    return op == other.op && code == other.code &&
           std::memcmp(bits, other.bits, sizeof bits) == 0;
  }
};

Result number_result(Extended value, std::uint16_t code) {
  Result r{Op::number, {}, code};
  const ExtendedBits bits = extended_bits(value);
  for (int i = 0; i < 8; ++i) {
    r.bits[i] = static_cast<unsigned char>(bits.significand >> (8 * i));
  }
  r.bits[8] = static_cast<unsigned char>(bits.exponent);
  r.bits[9] =
      static_cast<unsigned char>((bits.exponent >> 8) | (bits.sign ? 0x80 : 0));
  return r;
}

Result plain_result(Op op, std::uint8_t byte, std::uint16_t code) {
  Result r{op, {}, code};
  r.bits[0] = byte;
  return r;
}

// The operations the reading rules give on the whole input, up to the first
// error or the round in which the input has ended.
std::vector<Result> flat_results(const std::string& input) {
  FlatInput in(input);
  std::vector<Result> results;
  for (int round = 0; round < max_rounds && !in.ended(); ++round) {
    for (const Op op : dialogue_reads) {
      if (op == Op::number) {
        const FlatInput::Number n = in.read_real();
        results.push_back(
            number_result(n.value, n.rejected ? io_invalid_number : 0));
        if (n.rejected) return results;
      } else if (op == Op::character) {
        results.push_back(plain_result(op, in.read_char(), 0));
      } else {
        in.read_line_end();
        results.push_back(plain_result(op, 0, 0));
      }
    }
  }
  return results;
}

void check_stream_invariants() {
  FUZZ_CHECK(console_in.mode == StreamMode::input);
  FUZZ_CHECK(console_in.buffer_size == stream_buffer_size);
  FUZZ_CHECK(console_in.position >= 0);
  FUZZ_CHECK(console_in.position <= console_in.limit);
  FUZZ_CHECK(console_in.limit <= console_in.buffer_size);
}

struct StreamRun {
  std::vector<Result> results;
  std::vector<std::size_t> reads_after;  // read calls made up to each result
};

// The same operations through console_in over the fake platform, the input
// in `pieces`, one piece per read. Stops at the first code, as the
// dialogue's check does, or after `count` operations.
StreamRun stream_results(const std::vector<std::string>& pieces,
                         std::size_t count, int failing_read,
                         std::uint32_t error) {
  fake_platform::reset();
  for (const std::string& piece : pieces) {
    fake_platform::add_input(input_handle, piece);
  }
  if (failing_read > 0) fake_platform::fail_read(input_handle, failing_read, error);
  open_standard_streams();
  io_result = 0;

  StreamRun run;
  for (std::size_t i = 0; i < count; ++i) {
    const Op op = dialogue_reads[i % std::size(dialogue_reads)];
    if (op == Op::number) {
      const Extended value = read_real(console_in);
      run.results.push_back(number_result(value, io_result));
    } else if (op == Op::character) {
      const std::uint8_t byte = read_char(console_in);
      run.results.push_back(plain_result(op, byte, io_result));
    } else {
      read_line_end(console_in);
      run.results.push_back(plain_result(op, 0, io_result));
    }
    run.reads_after.push_back(fake_platform::reads(input_handle).size());
    check_stream_invariants();
    if (io_result != 0) break;
  }
  io_result = 0;
  return run;
}

// Pieces of 1 to 256 bytes, never empty (an empty piece is end of input),
// never longer than one read takes, so that read k delivers piece k.
std::vector<std::string> cut(const std::string& input, std::uint32_t seed) {
  std::minstd_rand random(seed);
  const std::uint32_t longest = seed % 3 == 0 ? 4 : seed % 3 == 1 ? 40 : 256;
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t size = 1 + random() % longest;
    pieces.push_back(input.substr(at, size));
    at += size;
  }
  return pieces;
}

// System errors a read may fail with: translated ones, kept ones, and the
// broken pipe that means end of input.
constexpr std::uint32_t read_errors[] = {1,   5,   6,    19,   31,    32,
                                         38,  109, 145,  183,  1000,  70000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::uint32_t seed = provider.ConsumeIntegral<std::uint32_t>();
  const int failing_read = provider.ConsumeIntegralInRange<int>(0, 40);
  const std::uint32_t error = provider.PickValueInArray(read_errors);
  const std::string input = provider.ConsumeRemainingBytesAsString();

  const std::vector<Result> expected = flat_results(input);
  const std::vector<std::string> pieces = cut(input, seed);
  const StreamRun clean = stream_results(pieces, expected.size(), 0, 0);
  FUZZ_CHECK(clean.results == expected);

  if (failing_read == 0) return 0;
  const StreamRun failed =
      stream_results(pieces, expected.size(), failing_read, error);

  if (error == platform::error_broken_pipe) {
    std::vector<std::string> with_end = pieces;
    const std::size_t at =
        std::min<std::size_t>(static_cast<std::size_t>(failing_read) - 1,
                              with_end.size());
    with_end.insert(with_end.begin() + static_cast<std::ptrdiff_t>(at), "");
    const StreamRun ended = stream_results(with_end, expected.size(), 0, 0);
    FUZZ_CHECK(failed.results == ended.results);
    return 0;
  }

  // The operation the failed read falls in.
  std::size_t hit = 0;
  while (hit < clean.reads_after.size() &&
         clean.reads_after[hit] < static_cast<std::size_t>(failing_read)) {
    ++hit;
  }
  if (hit == clean.results.size()) {
    FUZZ_CHECK(failed.results == clean.results);
    return 0;
  }
  FUZZ_CHECK(failed.results.size() == hit + 1);
  for (std::size_t i = 0; i < hit; ++i) {
    FUZZ_CHECK(failed.results[i] == clean.results[i]);
  }
  const Result& last = failed.results[hit];
  const std::uint16_t translated = io_result_from_os_error(error);
  FUZZ_CHECK(last.code == translated ||
             (last.op == Op::number && last.code == io_invalid_number));
  return 0;
}
