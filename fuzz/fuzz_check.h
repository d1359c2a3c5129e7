// What the fuzz targets share: a check that ends the run with a finding,
// and the unit's exception flags.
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

// Invalid operation, division by zero, overflow
// (stopping_exception_flags): the exceptions that the run's own
// floating-point mode turns into run-time errors. The fuzz targets keep
// them masked and look at their flags instead
// (clear_exception_flags, exception_flags).
#include "fpu/extended.h"
