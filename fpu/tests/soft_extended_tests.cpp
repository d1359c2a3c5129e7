// The software unit against the x87 unit: every operation the program
// performs, on operands of every pair of classes and weighted toward the
// edges, under the run's control word and with every exception masked.
// Result bits and exception flags must be the same (soft_against_x87.h).
// On an emulated x87, whose flags are not the processor's, it says so and
// runs nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fpu/fpu.h"
#include "fpu/tests/edge_operands.h"
#include "fpu/tests/soft_against_x87.h"
#include "fpu/tests/unit_digest.h"
#include "fpu/tests/x87_unit.h"

namespace {

using edge_operands::Generator;
using edge_operands::OperandClass;
using edge_operands::operand_classes;
using soft_against_x87::difference;
using unit_operations::Operation;

constexpr std::uint16_t modes[] = {default_x87_control, all_masked_control};

// Counts the differences and shows the first few.
class Differences {
 public:
  void check(const std::string& found) {
    ++checked_;
    if (found.empty()) return;
    if (++found_ <= 20) ADD_FAILURE() << found;
  }
  ~Differences() {
    EXPECT_EQ(found_, 0) << "differences in " << checked_ << " operations";
  }

 private:
  long checked_ = 0;
  long found_ = 0;
};

OperandClass class_of(int i) { return static_cast<OperandClass>(i); }

TEST(SoftExtended, ArithmeticAndComparisonOnEveryPairOfClasses) {
  Generator generator(20261216);
  for (const Operation op :
       {Operation::add, Operation::subtract, Operation::multiply,
        Operation::divide, Operation::compare, Operation::compare_equal}) {
    Differences differences;
    for (const std::uint16_t control : modes) {
      for (int i = 0; i < operand_classes; ++i) {
        for (int j = 0; j < operand_classes; ++j) {
          for (int k = 0; k < 150; ++k) {
            const ExtendedBits a = generator.operand(class_of(i));
            // Equal operands now and then, for the comparisons.
            const ExtendedBits b =
                k % 10 == 0 ? a : generator.operand(class_of(j));
            differences.check(difference(op, a, b, control));
          }
        }
      }
    }
  }
}

// Operands a few places apart: carries out of the significand, cancelling
// differences, exact ties of the rounding, denormal and overflowing
// results.
TEST(SoftExtended, ArithmeticTiesCarriesAndRangeEnds) {
  Generator generator(20261217);
  const OperandClass firsts[] = {
      OperandClass::near_one,        OperandClass::near_overflow,
      OperandClass::near_underflow,  OperandClass::smallest_normal,
      OperandClass::denormal,        OperandClass::pseudo_denormal};
  for (const Operation op : {Operation::add, Operation::subtract,
                             Operation::multiply, Operation::divide}) {
    Differences differences;
    for (const std::uint16_t control : modes) {
      for (int k = 0; k < 40000; ++k) {
        const ExtendedBits a = generator.operand(firsts[k % 6]);
        ExtendedBits b = generator.partner(a);
        if (k % 7 == 0) b.sign = !a.sign;
        differences.check(difference(op, a, b, control));
        differences.check(difference(op, b, a, control));
      }
    }
  }
}

TEST(SoftExtended, DoublesLoadedAndStored) {
  Generator generator(20261219);
  Differences differences;
  for (const std::uint16_t control : modes) {
    for (int k = 0; k < 150000; ++k) {
      const ExtendedBits loaded = {false, 0, generator.double_bits()};
      differences.check(
          difference(Operation::load_double, loaded, loaded, control));
      // Across the edges of the double range, and every class.
      const ExtendedBits a =
          k % 3 != 0 ? generator.near_double_edge()
                     : generator.operand(class_of(k / 3 % operand_classes));
      differences.check(difference(Operation::store_double, a, a, control));
    }
  }
}

TEST(SoftExtended, IntegersLoadedAndStored) {
  Generator generator(20261221);
  Differences differences;
  for (int k = 0; k < 100000; ++k) {
    const ExtendedBits integer = {
        false, 0, generator.bits() >> generator.below(64)};
    differences.check(difference(Operation::load_integer, integer, integer,
                                 all_masked_control));
  }
  for (const std::uint16_t control : modes) {
    for (int k = 0; k < 100000; ++k) {
      // Around the 32-bit range and its halves, and every class.
      const ExtendedBits a =
          k % 2 == 0
              ? ExtendedBits{(k & 4) != 0,
                             static_cast<std::uint16_t>(16383 +
                                                        generator.below(34)),
                             extended_integer_bit | generator.fraction()}
              : generator.operand(class_of(k % operand_classes));
      differences.check(difference(Operation::store_int32, a, a, control));
    }
  }
}

// The recorded digest of unit_digest.h is the x87's: the software unit is
// held to it where there is no x87.
TEST(SoftExtended, TheRecordedDigestIsTheX87s) {
  const std::uint64_t digest =
      unit_digest::digest_of(soft_against_x87::x87_outcome);
  EXPECT_EQ(digest, unit_digest::x87_digest) << std::hex << digest;
}

TEST(SoftExtended, Truncation) {
  Generator generator(20261222);
  Differences differences;
  for (int k = 0; k < 100000; ++k) {
    // Around the places where whole numbers begin, and every class.
    const ExtendedBits a =
        k % 2 == 0
            ? ExtendedBits{(k & 4) != 0,
                           static_cast<std::uint16_t>(16383 - 2 +
                                                      generator.below(70)),
                           extended_integer_bit | generator.fraction()}
            : generator.operand(class_of(k % operand_classes));
    differences.check(
        difference(Operation::truncate, a, a, all_masked_control));
  }
}

}  // namespace

// CTest's code for a test that did not run (SKIP_RETURN_CODE).
constexpr int not_run = 77;

int main(int argc, char** argv) {
  if (!x87_unit::keeps_the_processors_flags()) {
    std::printf(
        "Left out: this x87 sets no denormal-operand flag for a denormal "
        "operand, as the processor does: it is an emulator's (qemu's, in "
        "user mode or as a whole computer), whose flags differ from the "
        "processor's in many operations and are no oracle for the software "
        "unit. soft_digest_tests holds this build's software unit to the "
        "x87's recorded digest instead; this test runs on the processor "
        "itself (make test, make test-soft-two-word, make test-i386 where "
        "the kernel runs 32-bit programs).\n");
    return not_run;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
