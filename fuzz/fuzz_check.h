// What the fuzz targets share: a check that ends the run with a finding,
// and the x87 exception flags.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken expectation is a finding: libFuzzer keeps the input that made it.
#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__,      \
                   __LINE__, #condition);                              \
      std::abort();                                                    \
    }                                                                  \
  } while (false)

// Invalid operation, division by zero, overflow: the x87 exceptions that
// the run's own floating-point mode turns into run-time errors. The fuzz
// targets keep them masked and look at their flags instead.
constexpr std::uint16_t x87_stopping_exceptions = 0x0001 | 0x0004 | 0x0008;

inline void clear_x87_flags() { asm volatile("fnclex" ::: "memory"); }

inline std::uint16_t x87_status() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status;
}
