// The x87 unit itself, one instruction at a time, as the oracle of the
// software unit: each operation runs under a given control word from clear
// flags, and its status is read without waiting, so that an unmasked
// exception is seen as its flag and never delivered. The instructions are
// the ones the compiler uses for long double: FADD, FSUB, FMUL, FDIV, FCOMI
// (ordered comparisons) and FUCOMI (equality), FLD and FSTP of a double,
// FILD, FISTP, and FRNDINT under truncation.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/extended_bits.h"
#include "fpu/x87/long_double_bits.h"

namespace x87_unit {

struct Result {
  long double value;
  std::uint16_t flags;
};

// The status word's condition bits after FCOM/FUCOM: C0, C2, C3.
constexpr std::uint16_t condition_bits = 0x4500;
constexpr std::uint16_t below = 0x0100;      // C0: st(0) < source
constexpr std::uint16_t equal = 0x4000;      // C3
constexpr std::uint16_t unordered = 0x4500;  // C3, C2, C0

// An exponent with its top bit set (the operands of any bits have them)
// sets the sign, as in the unit's memory format and as soft_value reads it.
inline long double from_bits(ExtendedBits bits) {
  const bool sign = bits.sign || (bits.exponent & 0x8000u) != 0;
  return long_double_from_bits({sign, bits.exponent, bits.significand});
}

inline ExtendedBits bits_of(long double value) {
  return long_double_bits(value);
}

// Saves the caller's control word and restores it, with clear flags,
// around one operation.
class ControlScope {
 public:
  ControlScope() { asm volatile("fnstcw %0" : "=m"(saved_)); }
  ~ControlScope() {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(saved_) : "memory");
  }
  ControlScope(const ControlScope&) = delete;
  ControlScope& operator=(const ControlScope&) = delete;

 private:
  std::uint16_t saved_;
};

// Every register of the unit, for the operations below: they leave the
// register stack empty (FNINIT), since an instruction that meets an
// unmasked exception neither stores its result nor pops its operands.
#define X87_REGISTERS \
  "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

// The binary operations: st(1) = a, st(0) = b. In the assembler's syntax
// the reversed mnemonics compute st(1) - st(0) and st(1) / st(0).
#define X87_BINARY(name, instruction)                                       \
  inline Result name(long double a, long double b, std::uint16_t control) { \
    ControlScope scope;                                                     \
    Result r;                                                               \
    std::uint16_t status;                                                   \
    asm volatile(                                                           \
        "fnclex\n\t"                                                        \
        "fldcw %[control]\n\t"                                              \
        "fldt %[a]\n\t"                                                     \
        "fldt %[b]\n\t" instruction                                         \
        " %%st, %%st(1)\n\t"                                                \
        "fnstsw %[status]\n\t"                                              \
        "fnclex\n\t"                                                        \
        "fstpt %[result]\n\t"                                               \
        "fninit"                                                            \
        : [result] "=m"(r.value), [status] "=m"(status)                     \
        : [a] "m"(a), [b] "m"(b), [control] "m"(control)                    \
        : "memory", X87_REGISTERS);                                         \
    r.flags = status & all_exception_flags;                                 \
    return r;                                                               \
  }

X87_BINARY(add, "faddp")
X87_BINARY(subtract, "fsubrp")
X87_BINARY(multiply, "fmulp")
X87_BINARY(divide, "fdivrp")
#undef X87_BINARY

// a against b: the condition bits of FCOM (ordered) or FUCOM.
struct Comparison {
  std::uint16_t condition;
  std::uint16_t flags;
};

inline Comparison compare(long double a, long double b, bool ordered,
                          std::uint16_t control) {
  ControlScope scope;
  std::uint16_t status;
  if (ordered) {
    asm volatile(
        "fnclex\n\tfldcw %[control]\n\tfldt %[b]\n\tfldt %[a]\n\t"
        "fcom %%st(1)\n\tfnstsw %[status]\n\tfninit"
        : [status] "=m"(status)
        : [a] "m"(a), [b] "m"(b), [control] "m"(control)
        : "memory", X87_REGISTERS);
  } else {
    asm volatile(
        "fnclex\n\tfldcw %[control]\n\tfldt %[b]\n\tfldt %[a]\n\t"
        "fucom %%st(1)\n\tfnstsw %[status]\n\tfninit"
        : [status] "=m"(status)
        : [a] "m"(a), [b] "m"(b), [control] "m"(control)
        : "memory", X87_REGISTERS);
  }
  return {static_cast<std::uint16_t>(status & condition_bits),
          static_cast<std::uint16_t>(status & all_exception_flags)};
}

// FLD of a double. With an unmasked exception nothing is loaded: the
// result is then not looked at.
inline Result from_double(std::uint64_t bits, std::uint16_t control) {
  ControlScope scope;
  Result r{};
  std::uint16_t status;
  asm volatile(
      "fnclex\n\tfldcw %[control]\n\tfldl %[source]\n\t"
      "fnstsw %[status]\n\tfnclex\n\tfstpt %[result]\n\tfninit"
      : [result] "=m"(r.value), [status] "=m"(status)
      : [source] "m"(bits), [control] "m"(control)
      : "memory", X87_REGISTERS);
  r.flags = status & all_exception_flags;
  return r;
}

// Whether this x87 keeps its flags as the processor does, told by one of its
// rules: loading a denormal double sets the denormal-operand flag. qemu's
// x87, the user-mode emulator's and the whole emulated computer's alike,
// leaves it unset (and sets others the processor leaves alone); the flags
// of such a unit are no oracle.
inline bool keeps_the_processors_flags() {
  constexpr std::uint64_t smallest_denormal_double = 1;
  return (from_double(smallest_denormal_double, all_masked_control).flags &
          denormal_flag) != 0;
}

// FSTP to a double. With an unmasked exception nothing is stored: the
// destination keeps `unstored`.
struct Stored {
  std::uint64_t bits;
  std::uint16_t flags;
};

inline Stored to_double(long double a, std::uint16_t control,
                        std::uint64_t unstored) {
  ControlScope scope;
  Stored s{unstored, 0};
  std::uint16_t status;
  asm volatile(
      "fnclex\n\tfldcw %[control]\n\tfldt %[a]\n\t"
      "fstpl %[destination]\n\tfnstsw %[status]\n\tfninit"
      : [destination] "+m"(s.bits), [status] "=m"(status)
      : [a] "m"(a), [control] "m"(control)
      : "memory", X87_REGISTERS);
  s.flags = status & all_exception_flags;
  return s;
}

// FISTP to 32 bits, rounding to nearest.
struct StoredInteger {
  std::int32_t value;
  std::uint16_t flags;
};

inline StoredInteger to_int32(long double a, std::uint16_t control,
                              std::int32_t unstored) {
  ControlScope scope;
  StoredInteger s{unstored, 0};
  std::uint16_t status;
  asm volatile(
      "fnclex\n\tfldcw %[control]\n\tfldt %[a]\n\t"
      "fistpl %[destination]\n\tfnstsw %[status]\n\tfninit"
      : [destination] "+m"(s.value), [status] "=m"(status)
      : [a] "m"(a), [control] "m"(control)
      : "memory", X87_REGISTERS);
  s.flags = status & all_exception_flags;
  return s;
}

// FRNDINT with the rounding control switched to truncation, all exceptions
// masked.
inline Result truncate(long double a) {
  ControlScope scope;
  Result r;
  std::uint16_t status;
  const std::uint16_t truncating = all_masked_control | 0x0C00;
  asm volatile(
      "fnclex\n\tfldcw %[control]\n\tfldt %[a]\n\tfrndint\n\t"
      "fnstsw %[status]\n\tfstpt %[result]"
      : [result] "=m"(r.value), [status] "=m"(status)
      : [a] "m"(a), [control] "m"(truncating)
      : "memory", "st");
  r.flags = status & all_exception_flags;
  return r;
}

#undef X87_REGISTERS

}  // namespace x87_unit
