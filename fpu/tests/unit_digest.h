// A digest of a unit's outcomes for one fixed stream of operations: every
// operation the program performs, under the run's control word and with
// every exception masked, on operands of every pair of classes and at the
// edges (edge_operands.h, from fixed seeds). The x87's digest is recorded
// here; soft_extended_tests checks that the x87 still gives it, and
// soft_digest_tests that the software unit gives it on every processor,
// those without an x87 included.
#pragma once

#include <cstdint>

#include "fpu/fpu.h"
#include "fpu/tests/edge_operands.h"
#include "fpu/tests/unit_operations.h"

namespace unit_digest {

// The digest of the x87's outcomes, taken on x86.
constexpr std::uint64_t x87_digest = 0xDE03A22CDA7C1A44;

// Folds one outcome in: the result only where it counts.
inline std::uint64_t folded(std::uint64_t digest,
                            const unit_operations::Outcome& o,
                            std::uint16_t control) {
  const auto mix = [](std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDu;
  };
  digest = mix(digest, o.flags);
  if (!unit_operations::unmasked(o.flags, control)) {
    digest = mix(digest, o.significand);
    digest = mix(digest, o.sign_exponent);
  }
  return digest;
}

// `outcome_of(op, a, b, control)` is the unit's outcome.
template <typename OutcomeOf>
std::uint64_t digest_of(OutcomeOf outcome_of) {
  using edge_operands::Generator;
  using edge_operands::OperandClass;
  using edge_operands::operand_classes;
  using unit_operations::Operation;
  Generator generator(20261223);
  std::uint64_t digest = 0;
  for (int op_index = 0; op_index < unit_operations::operation_count;
       ++op_index) {
    const auto op = static_cast<Operation>(op_index);
    for (const std::uint16_t mode : {default_x87_control, all_masked_control}) {
      const std::uint16_t control = unit_operations::control_for(op, mode);
      const auto fold = [&](const ExtendedBits& a, const ExtendedBits& b) {
        digest = folded(digest, outcome_of(op, a, b, control), control);
      };
      for (int i = 0; i < operand_classes; ++i) {
        for (int j = 0; j < operand_classes; ++j) {
          for (int k = 0; k < 10; ++k) {
            const ExtendedBits a =
                generator.operand(static_cast<OperandClass>(i));
            fold(a, generator.operand(static_cast<OperandClass>(j)));
            fold(a, generator.partner(a));
          }
        }
      }
      for (int k = 0; k < 1000; ++k) {
        const ExtendedBits edge = generator.near_double_edge();
        fold(edge, edge);
        const ExtendedBits loaded = {false, 0, generator.double_bits()};
        fold(loaded, loaded);
      }
    }
  }
  return digest;
}

}  // namespace unit_digest
