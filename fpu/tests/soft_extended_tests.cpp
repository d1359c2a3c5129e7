// The software unit against the x87 unit: every operation the program
// performs, on operands of every pair of classes and weighted toward the
// edges, under the run's control word and with every exception masked.
// Result bits and exception flags must be the same; a result is compared
// wherever the operation left no unmasked exception (the run stops before
// such a result is used).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fpu/fpu.h"
#include "fpu/soft/soft_extended.h"
#include "fpu/tests/edge_operands.h"
#include "fpu/tests/x87_unit.h"

namespace {

using edge_operands::Generator;
using edge_operands::operand_classes;
using edge_operands::OperandClass;

constexpr std::uint16_t modes[] = {default_x87_control, all_masked_control};

SoftExtended soft_value(const ExtendedBits& bits) {
  return SoftExtended::from_raw(
      {bits.significand,
       static_cast<std::uint16_t>(bits.exponent | (bits.sign ? 0x8000u : 0u))});
}

ExtendedBits bits_of(const SoftExtended& value) {
  const soft::Raw raw = value.raw();
  return {(raw.sign_exponent & 0x8000u) != 0,
          static_cast<std::uint16_t>(raw.sign_exponent & 0x7FFFu),
          raw.significand};
}

bool same(const ExtendedBits& x, const ExtendedBits& y) {
  return x.sign == y.sign && x.exponent == y.exponent &&
         x.significand == y.significand;
}

std::string text(const ExtendedBits& x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%c%04X:%016llX", x.sign ? '-' : '+',
                x.exponent, static_cast<unsigned long long>(x.significand));
  return buffer;
}

// The software unit from clear flags under `control`; the flags its
// operation left, cleared again (so no exception stays pending).
class SoftRun {
 public:
  explicit SoftRun(std::uint16_t control) { soft_unit = {control, 0}; }
  ~SoftRun() { soft_unit = {all_masked_control, 0}; }
  std::uint16_t flags() const { return soft_unit.status & all_exception_flags; }

  SoftRun(const SoftRun&) = delete;
  SoftRun& operator=(const SoftRun&) = delete;
};

bool unmasked(std::uint16_t flags, std::uint16_t control) {
  return (flags & ~control & all_exception_flags) != 0;
}

// Counts the differences and shows the first few.
class Differences {
 public:
  void check(bool agree, const std::string& what) {
    ++checked_;
    if (agree) return;
    if (++found_ <= 20) ADD_FAILURE() << what;
  }
  ~Differences() {
    EXPECT_EQ(found_, 0) << "differences in " << checked_ << " operations";
  }

 private:
  long checked_ = 0;
  long found_ = 0;
};

enum class Operation { add, subtract, multiply, divide };
constexpr Operation operations[] = {Operation::add, Operation::subtract,
                                    Operation::multiply, Operation::divide};
constexpr const char* operation_names[] = {"+", "-", "*", "/"};

x87_unit::Result on_unit(Operation op, const ExtendedBits& a,
                         const ExtendedBits& b, std::uint16_t control) {
  const long double x = x87_unit::from_bits(a);
  const long double y = x87_unit::from_bits(b);
  switch (op) {
    case Operation::add:
      return x87_unit::add(x, y, control);
    case Operation::subtract:
      return x87_unit::subtract(x, y, control);
    case Operation::multiply:
      return x87_unit::multiply(x, y, control);
    default:
      return x87_unit::divide(x, y, control);
  }
}

SoftExtended in_software(Operation op, SoftExtended x, SoftExtended y) {
  switch (op) {
    case Operation::add:
      return x + y;
    case Operation::subtract:
      return x - y;
    case Operation::multiply:
      return x * y;
    default:
      return x / y;
  }
}

void check_operation(Operation op, const ExtendedBits& a, const ExtendedBits& b,
                     std::uint16_t control, Differences& differences) {
  const x87_unit::Result unit = on_unit(op, a, b, control);
  SoftRun run(control);
  const SoftExtended result = in_software(op, soft_value(a), soft_value(b));
  const std::uint16_t flags = run.flags();
  const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
  const bool agree = flags == unit.flags && (unmasked(flags, control) ||
                                             same(bits_of(result), unit_bits));
  differences.check(
      agree, text(a) + " " + operation_names[static_cast<int>(op)] + " " +
                 text(b) + " control " + std::to_string(control) + ": unit " +
                 text(unit_bits) + " flags " + std::to_string(unit.flags) +
                 ", software " + text(bits_of(result)) + " flags " +
                 std::to_string(flags));
}

TEST(SoftExtended, ArithmeticOnEveryPairOfClasses) {
  Generator generator(20261216);
  for (const Operation op : operations) {
    Differences differences;
    for (const std::uint16_t control : modes) {
      for (int i = 0; i < operand_classes; ++i) {
        for (int j = 0; j < operand_classes; ++j) {
          for (int k = 0; k < 150; ++k) {
            const ExtendedBits a =
                generator.operand(static_cast<OperandClass>(i));
            const ExtendedBits b =
                generator.operand(static_cast<OperandClass>(j));
            check_operation(op, a, b, control, differences);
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
      OperandClass::near_one,       OperandClass::near_overflow,
      OperandClass::near_underflow, OperandClass::smallest_normal,
      OperandClass::denormal,       OperandClass::pseudo_denormal};
  for (const Operation op : operations) {
    Differences differences;
    for (const std::uint16_t control : modes) {
      for (int k = 0; k < 40000; ++k) {
        const ExtendedBits a = generator.operand(firsts[k % 6]);
        ExtendedBits b = generator.partner(a);
        if (k % 7 == 0) b.sign = !a.sign;
        check_operation(op, a, b, control, differences);
        check_operation(op, b, a, control, differences);
      }
    }
  }
}

TEST(SoftExtended, Comparisons) {
  Generator generator(20261218);
  Differences differences;
  for (const std::uint16_t control : modes) {
    for (int i = 0; i < operand_classes; ++i) {
      for (int j = 0; j < operand_classes; ++j) {
        for (int k = 0; k < 100; ++k) {
          const ExtendedBits a =
              generator.operand(static_cast<OperandClass>(i));
          const ExtendedBits b =
              k % 3 == 0   ? a
              : k % 3 == 1 ? generator.partner(a)
                           : generator.operand(static_cast<OperandClass>(j));
          for (const bool ordered : {true, false}) {
            const x87_unit::Comparison unit =
                x87_unit::compare(x87_unit::from_bits(a),
                                  x87_unit::from_bits(b), ordered, control);
            SoftRun run(control);
            const SoftExtended x = soft_value(a);
            const SoftExtended y = soft_value(b);
            // Each comparison from clear flags, so that none waits for the
            // exception of the one before; the flags of the first.
            const auto fresh = [] { soft_unit.status = 0; };
            bool less = false;
            bool equal = false;
            bool greater = false;
            std::uint16_t flags = 0;
            if (ordered) {
              less = x < y;
              flags = run.flags();
              fresh();
              greater = x > y;
              fresh();
              const bool at_most = x <= y;
              fresh();
              const bool at_least = x >= y;
              equal = at_most && at_least;
              EXPECT_EQ(at_most, less || equal);
            } else {
              equal = x == y;
              flags = run.flags();
              fresh();
              EXPECT_EQ(x != y, !equal);
            }
            fresh();
            std::uint16_t condition = x87_unit::unordered;
            if (ordered ? (less || equal || greater) : true) {
              condition = less    ? x87_unit::below
                          : equal ? x87_unit::equal
                                  : std::uint16_t{0};
            }
            bool agree = flags == unit.flags;
            if (ordered) {
              agree = agree && condition == unit.condition;
            } else {
              agree = agree && equal == (unit.condition == x87_unit::equal);
            }
            differences.check(
                agree, text(a) + (ordered ? " <> " : " == ") + text(b) +
                           ": unit condition " +
                           std::to_string(unit.condition) + " flags " +
                           std::to_string(unit.flags) + ", software flags " +
                           std::to_string(flags));
          }
        }
      }
    }
  }
}

TEST(SoftExtended, DoublesLoaded) {
  Generator generator(20261219);
  Differences differences;
  for (const std::uint16_t control : modes) {
    for (int k = 0; k < 100000; ++k) {
      const std::uint64_t bits = generator.double_bits();
      const x87_unit::Result unit = x87_unit::from_double(bits, control);
      SoftRun run(control);
      const SoftExtended value(__builtin_bit_cast(double, bits));
      const std::uint16_t flags = run.flags();
      const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
      differences.check(
          flags == unit.flags &&
              (unmasked(flags, control) || same(bits_of(value), unit_bits)),
          "double " + std::to_string(bits) + ": unit " + text(unit_bits) +
              " flags " + std::to_string(unit.flags) + ", software " +
              text(bits_of(value)) + " flags " + std::to_string(flags));
    }
  }
}

TEST(SoftExtended, DoublesStored) {
  Generator generator(20261220);
  Differences differences;
  constexpr std::uint64_t unstored = 0x0123456789ABCDEF;
  for (const std::uint16_t control : modes) {
    for (int k = 0; k < 150000; ++k) {
      const ExtendedBits a =
          k % 3 != 0 ? generator.near_double_edge()
                     : generator.operand(
                           static_cast<OperandClass>(k / 3 % operand_classes));
      const x87_unit::Stored unit =
          x87_unit::to_double(x87_unit::from_bits(a), control, unstored);
      SoftRun run(control);
      const double value = static_cast<double>(soft_value(a));
      const std::uint16_t flags = run.flags();
      const auto bits = __builtin_bit_cast(std::uint64_t, value);
      differences.check(
          flags == unit.flags &&
              (unmasked(flags, control) || bits == unit.bits),
          text(a) + " to double: unit " + std::to_string(unit.bits) +
              " flags " + std::to_string(unit.flags) + ", software " +
              std::to_string(bits) + " flags " + std::to_string(flags));
    }
  }
}

TEST(SoftExtended, IntegersLoadedAndStored) {
  Generator generator(20261221);
  Differences differences;
  for (int k = 0; k < 100000; ++k) {
    const auto shift = static_cast<int>(generator.below(64));
    const std::uint64_t u = generator.bits() >> shift;
    const auto s = static_cast<std::int64_t>(generator.bits()) >> shift;
    const auto i = static_cast<std::int32_t>(s);
    SoftRun run(all_masked_control);
    const volatile long double unit_u = static_cast<long double>(u);
    const volatile long double unit_s = static_cast<long double>(s);
    const volatile long double unit_i = static_cast<long double>(i);
    differences.check(
        same(bits_of(SoftExtended(u)), x87_unit::bits_of(unit_u)) &&
            same(bits_of(SoftExtended(s)), x87_unit::bits_of(unit_s)) &&
            same(bits_of(SoftExtended(i)), x87_unit::bits_of(unit_i)) &&
            run.flags() == 0,
        "integers " + std::to_string(u) + " " + std::to_string(s));
  }
  for (const std::uint16_t control : modes) {
    for (int k = 0; k < 100000; ++k) {
      ExtendedBits a =
          generator.operand(static_cast<OperandClass>(k % operand_classes));
      if (k % 2 == 0) {
        // Around the 32-bit range, and halves.
        a = {(k & 4) != 0,
             static_cast<std::uint16_t>(16383 + generator.below(34)),
             extended_integer_bit | generator.fraction()};
      }
      const x87_unit::StoredInteger unit =
          x87_unit::to_int32(x87_unit::from_bits(a), control, 12345);
      SoftRun run(control);
      const std::int32_t value = rounded_int32(soft_value(a));
      const std::uint16_t flags = run.flags();
      differences.check(
          flags == unit.flags &&
              (unmasked(flags, control) || value == unit.value),
          text(a) + " to int32: unit " + std::to_string(unit.value) +
              " flags " + std::to_string(unit.flags) + ", software " +
              std::to_string(value) + " flags " + std::to_string(flags));
    }
  }
}

TEST(SoftExtended, Truncation) {
  Generator generator(20261222);
  Differences differences;
  for (int k = 0; k < 100000; ++k) {
    ExtendedBits a =
        generator.operand(static_cast<OperandClass>(k % operand_classes));
    if (k % 2 == 0) {
      a = {(k & 4) != 0,
           static_cast<std::uint16_t>(16383 - 2 + generator.below(70)),
           extended_integer_bit | generator.fraction()};
    }
    const x87_unit::Result unit = x87_unit::truncate(x87_unit::from_bits(a));
    SoftRun run(all_masked_control);
    const SoftExtended value = truncated(soft_value(a));
    const std::uint16_t flags = run.flags();
    const ExtendedBits unit_bits = x87_unit::bits_of(unit.value);
    differences.check(flags == unit.flags && same(bits_of(value), unit_bits),
                      text(a) + " truncated: unit " + text(unit_bits) +
                          " flags " + std::to_string(unit.flags) +
                          ", software " + text(bits_of(value)) + " flags " +
                          std::to_string(flags));
  }
}

}  // namespace
