// The SSE probe of the start-up on x86.
#include <gtest/gtest.h>

#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

namespace {

TEST(SseProbe, AFaultingProbeIsSkipped) {
  install_exception_filter();
  has_sse = true;
  sse_probe_active = true;
  asm volatile(".byte 0x0F, 0x0B, 0x90" ::: "memory");  // ud2, then a NOP
  sse_probe_active = false;
  remove_exception_filter();
  EXPECT_FALSE(has_sse);
  EXPECT_EQ(fault_level, 0);
}

}  // namespace
