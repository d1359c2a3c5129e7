// The software unit against the x87 unit, one operation per input: any
// operation the program performs, under the run's control word or with
// every exception masked, on any operands. Result bits and flags must be
// the same (fpu/tests/soft_against_x87.h).
//
// Input, from the front (missing bytes are zero):
//   byte 0    the operation (modulo the number of operations)
//   byte 1    bit 0: every exception masked, else the run's control word;
//             bit 1: operands drawn from classes, else given as bits
//   given:    bytes 2-11 and 12-21 the two operands, each the significand
//             (8 bytes, little-endian) then sign and exponent (2 bytes)
//   classes:  bytes 2 and 3 the two operands' classes, bytes 4-11 the seed
//             of the values drawn from them (edge_operands.h)
#include <cstdint>
#include <cstring>
#include <string>

#include "fpu/fpu.h"
#include "fpu/tests/edge_operands.h"
#include "fpu/tests/soft_against_x87.h"
#include "fuzz/fuzz_check.h"

namespace {

using edge_operands::Generator;
using edge_operands::OperandClass;
using unit_operations::Operation;

constexpr std::size_t input_bytes = 22;

// `count` bytes from `bytes` as an integer, the first byte lowest.
std::uint64_t little_endian(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

ExtendedBits given_operand(const std::uint8_t* bytes) {
  const std::uint64_t significand = little_endian(bytes, 8);
  const auto top = static_cast<unsigned>(little_endian(bytes + 8, 2));
  return {(top & 0x8000u) != 0, static_cast<std::uint16_t>(top & 0x7FFFu),
          significand};
}

// A class byte beyond the classes asks for a value at the edges of the
// double range (for the stores) or a double's bits (for the loads).
ExtendedBits drawn_operand(Generator& generator, std::uint8_t class_byte) {
  constexpr int choices = edge_operands::operand_classes + 2;
  const int choice = class_byte % choices;
  if (choice == edge_operands::operand_classes) {
    return generator.near_double_edge();
  }
  if (choice == edge_operands::operand_classes + 1) {
    return {false, 0, generator.double_bits()};
  }
  return generator.operand(static_cast<OperandClass>(choice));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::uint8_t bytes[input_bytes] = {};
  std::memcpy(bytes, data, size < input_bytes ? size : input_bytes);

  const auto op = static_cast<Operation>(bytes[0] %
                                         unit_operations::operation_count);
  const std::uint16_t control =
      (bytes[1] & 1) != 0 ? all_masked_control : default_x87_control;
  ExtendedBits a;
  ExtendedBits b;
  if ((bytes[1] & 2) != 0) {
    Generator generator(little_endian(bytes + 4, 8));
    a = drawn_operand(generator, bytes[2]);
    b = drawn_operand(generator, bytes[3]);
  } else {
    a = given_operand(bytes + 2);
    b = given_operand(bytes + 12);
  }

  const std::string found = soft_against_x87::difference(op, a, b, control);
  if (!found.empty()) std::fprintf(stderr, "%s\n", found.c_str());
  FUZZ_CHECK(found.empty());
  return 0;
}
