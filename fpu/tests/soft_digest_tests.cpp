// The software unit's outcomes for the fixed stream of operations of
// unit_digest.h give the digest the x87 gives: on a processor without an
// x87 this stands in for the comparison with the unit itself.
#include <gtest/gtest.h>

#include <cstdio>

#include "fpu/tests/unit_digest.h"

namespace {

TEST(SoftExtended, OutcomesGiveTheX87sDigest) {
  std::printf(
      "The software unit's results and flags for a fixed stream of "
      "operations, against the digest of the x87's own, taken on x86 "
      "(soft_extended_tests compares operation by operation where the x87 "
      "is present).\n");
  const std::uint64_t digest = unit_digest::digest_of(
      unit_operations::soft_outcome);
  EXPECT_EQ(digest, unit_digest::x87_digest) << std::hex << digest;
}

}  // namespace
