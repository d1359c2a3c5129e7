// What the handler meets on every processor but x86 instead of x86's
// features: no SSE unit to probe, and no prefetch instruction that faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

namespace {

TEST(NoX86Features, NoSseUnit) {
  has_sse = true;
  detect_sse();
  EXPECT_FALSE(has_sse);
  EXPECT_FALSE(sse_probe_active);
}

// The bytes of an x86 prefetch are no prefetch here: a memory fault is
// always a fault.
TEST(NoX86Features, NoFaultIsAPrefetch) {
  unsigned char bytes[16];
  std::memset(bytes, 0x90, sizeof bytes);
  bytes[0] = 0x0F;
  bytes[1] = 0x18;
  EXPECT_FALSE(is_prefetch_instruction(reinterpret_cast<std::uintptr_t>(bytes)));
  EXPECT_FALSE(is_prefetch_instruction(0));
}

}  // namespace
