// detect_sse: whether the processor and the system run SSE instructions.
#include <cpuid.h>
#include <x86intrin.h>

#include "fpu/fpu.h"

bool has_sse = false;
bool sse_probe_active = false;

namespace {

constexpr unsigned id_flag = 1u << 21;  // in the flags register

// CPUID exists when the ID flag can be flipped. The flags register gets its
// previous value back either way.
bool id_flag_flips() {
  const auto before = __readeflags();
  __writeeflags(before ^ id_flag);
  const auto after = __readeflags();
  __writeeflags(before);
  return ((before ^ after) & id_flag) != 0;
}

// MOVAPS from xmm7 to xmm6, the three bytes 0F 28 F7. Kept out of line: it
// overwrites xmm6, which no caller keeps across a call (every SSE register
// is caller-saved on x86-64, and the 32-bit build keeps nothing in them).
[[gnu::noinline]] void run_sse_probe() {
  asm volatile(".byte 0x0F, 0x28, 0xF7" ::: "memory");
}

}  // namespace

void detect_sse() {
  has_sse = false;

  // 1. Without CPUID there is no SSE to ask for.
  if (!id_flag_flips()) return;

  // 2. The processor's SSE feature bit.
  unsigned eax, ebx, ecx, edx;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((edx & bit_SSE) == 0) return;

  // 3. The probe: where the system has not enabled SSE the move is an illegal
  // instruction: the handler clears has_sse and resumes after its 3 bytes.
  has_sse = true;
  sse_probe_active = true;
  run_sse_probe();
  sse_probe_active = false;
}
