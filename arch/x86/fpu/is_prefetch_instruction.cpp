// is_prefetch_instruction: whether a faulting instruction is a prefetch,
// which the thread then retries.
#include "fpu/exception_filter.h"

namespace {

constexpr int instruction_bytes = 16;
// The opcode may start at any of the first 15 bytes: behind at most 14
// prefixes.
constexpr int opcode_positions = 15;

// Segment overrides, operand and address size, lock and repeat.
bool is_accepted_prefix(unsigned char byte) {
  const unsigned low = byte & 0xFu;
  switch (byte >> 4) {
    case 0x2:
    case 0x3:
      return (byte & 0x7u) == 6;  // 26 2E 36 3E
    case 0x6:
      return low >= 4 && low <= 7;  // 64 65 66 67
    case 0xF:
      return low == 0 || low == 2 || low == 3;  // F0 F2 F3
    default:
      return false;
  }
}

}  // namespace

bool is_prefetch_instruction(std::uintptr_t address) {
  // 1. The instruction's bytes; unreadable bytes are no prefetch.
  unsigned char bytes[instruction_bytes];
  if (!platform::read_own_memory(address, bytes, instruction_bytes)) {
    return false;
  }

  // 2. Prefixes up to the opcode: 0F 0D is PREFETCH/PREFETCHW, 0F 18 PREFETCHNTA/T0/T1/T2.
  for (int i = 0; i < opcode_positions; ++i) {
    const unsigned char byte = bytes[i];
    if ((byte >> 4) == 0x0) {
      return byte == 0x0F && (bytes[i + 1] == 0x0D || bytes[i + 1] == 0x18);
    }
    if (!is_accepted_prefix(byte)) return false;
  }

  // 3. Fifteen prefixes and no opcode.
  return false;
}
