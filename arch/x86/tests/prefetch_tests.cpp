// The prefetch check on instruction bytes: opcodes, prefixes and where the
// bytes cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fpu/exception_filter.h"

namespace {

// Each row of the table gives the first bytes of an instruction and the answer expected from
// is_prefetch_instruction, and one loop runs them all. The check reads 16 bytes at once, so the
// loop pads each row to that length on the stack. A second test passes addresses where that read
// itself must fail.
struct Case {
  const char* name;
  std::vector<unsigned char> bytes;  // the rest of the 16 bytes are NOPs
  bool prefetch;
};

// The prefixes, then as much of 0F 18 as fits into the 16 bytes.
std::vector<unsigned char> prefixed(int prefixes, unsigned char prefix) {
  // Parentheses choose the count-and-value constructor; braces would make a list of two bytes.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(prefixes), prefix);
  bytes.push_back(0x0F);
  bytes.push_back(0x18);
  // After 14 prefixes the opcode fills indices 14 and 15 exactly. After 15 only 0F fits, at index
  // 15, where the check no longer looks for an opcode; after 16 nothing of it is left.
  bytes.resize(std::min<std::size_t>(bytes.size(), 16));
  return bytes;
}

// The rejected prefixes sit beside accepted ones: 2F, 62, 68, F1 and F4 share their high four bits
// with a prefix that passes, so they test the low bits.
const Case cases[] = {
    {"prefetchnta", {0x0F, 0x18, 0x00}, true},
    {"prefetcht0", {0x0F, 0x18, 0x08}, true},
    {"prefetchw", {0x0F, 0x0D, 0x08}, true},
    {"other two-byte opcode", {0x0F, 0x19, 0x00}, false},
    {"ud2", {0x0F, 0x0B}, false},
    {"other low opcode", {0x06}, false},
    {"plain move", {0x89, 0x07}, false},
    {"es", {0x26, 0x0F, 0x18, 0x00}, true},
    {"cs", {0x2E, 0x0F, 0x18, 0x00}, true},
    {"ss", {0x36, 0x0F, 0x18, 0x00}, true},
    {"ds", {0x3E, 0x0F, 0x18, 0x00}, true},
    {"fs", {0x64, 0x0F, 0x18, 0x00}, true},
    {"gs", {0x65, 0x0F, 0x18, 0x00}, true},
    {"operand size", {0x66, 0x0F, 0x18, 0x00}, true},
    {"address size", {0x67, 0x0F, 0x0D, 0x00}, true},
    {"lock", {0xF0, 0x0F, 0x18, 0x00}, true},
    {"repne", {0xF2, 0x0F, 0x18, 0x00}, true},
    {"rep", {0xF3, 0x0F, 0x0D, 0x00}, true},
    {"several prefixes", {0x66, 0x2E, 0xF3, 0x0F, 0x18, 0x00}, true},
    {"das is no prefix", {0x2F, 0x0F, 0x18, 0x00}, false},
    {"a REX byte is no prefix", {0x48, 0x0F, 0x18, 0x00}, false},
    {"bound is no prefix", {0x62, 0x0F, 0x18, 0x00}, false},
    {"push is no prefix", {0x68, 0x0F, 0x18, 0x00}, false},
    {"int1 is no prefix", {0xF1, 0x0F, 0x18, 0x00}, false},
    {"hlt is no prefix", {0xF4, 0x0F, 0x18, 0x00}, false},
    {"accepted prefix, then a rejected one", {0x66, 0x48, 0x0F, 0x18}, false},
    {"14 prefixes and the opcode", prefixed(14, 0x66), true},
    {"15 prefixes, the opcode beyond them", prefixed(15, 0x66), false},
    {"16 prefixes", prefixed(16, 0xF3), false},
};

TEST(IsPrefetchInstruction, ByteSequences) {
  for (const Case& c : cases) {
    unsigned char bytes[16];
    std::memset(bytes, 0x90, sizeof bytes);
    // The copy has no bound of its own, so a row may hold at most 16 bytes.
    std::memcpy(bytes, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(is_prefetch_instruction(reinterpret_cast<std::uintptr_t>(bytes)),
              c.prefetch)
        << c.name;
  }
}

TEST(IsPrefetchInstruction, UnreadableAddressIsNoPrefetch) {
  EXPECT_FALSE(is_prefetch_instruction(0));
  // The top of the address space belongs to the system on every target.
  EXPECT_FALSE(is_prefetch_instruction(~std::uintptr_t{0} - 0xFFFF));
}

}  // namespace
