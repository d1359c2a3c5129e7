// The processor's frame-record model against what the compiler lays down.
// A chain of calls that cannot be inlined records, in each routine, its
// frame as the model reads it and its return address as the compiler gives
// it (__builtin_return_address); the innermost reads the records with the
// model, and the test compares. The other tests build their chains of
// records from the model itself, so a model whose link or return address
// is a word off would pass them: here it reads other words than those the
// compiler stored, and fails.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/frame_model.h"

namespace {

constexpr int depth = 4;

struct Recorded {
  Frame frame;
  std::uintptr_t return_address;
};

// Routine i of the chain recorded itself here; routine depth - 1 is the
// innermost.
Recorded recorded[depth];

// What the model reads in the records of routines 1 to depth - 1, each
// slot read where the model says it lies in the record of a frame the
// compiler made (routine 0 is the base whose caller the test does not
// know): a model a word off reads other words of the same stack.
struct Walked {
  Frame link;
  std::uintptr_t return_address;
};

Walked walked[depth];
Frame caller_of_innermost;  // frame_model::caller_frame() there

std::uintptr_t word_at(std::uintptr_t address) {
  return *reinterpret_cast<const std::uintptr_t*>(address);
}

[[gnu::noinline]] void read_records() {
  for (int i = 1; i < depth; ++i) {
    const Frame frame = recorded[i].frame;
    walked[i].link = word_at(frame_model::link_slot(frame));
    walked[i].return_address =
        word_at(frame_model::return_slot(frame, recorded[i - 1].frame));
  }
}

template <int Level>
[[gnu::noinline]] void descend() {
  recorded[Level].frame = frame_model::current_frame();
  recorded[Level].return_address = reinterpret_cast<std::uintptr_t>(
      __builtin_extract_return_addr(__builtin_return_address(0)));
  if constexpr (Level + 1 < depth) {
    descend<Level + 1>();
  } else {
    caller_of_innermost = frame_model::caller_frame();
    read_records();
  }
  // Something after the call, so that it is never the routine's last act.
  asm volatile("" ::: "memory");
}

TEST(FrameModel, ReadsTheRecordsTheCompilerLaysDown) {
  descend<0>();
  for (int i = 1; i < depth; ++i) {
    SCOPED_TRACE(testing::Message() << "routine " << i << " of " << depth);
    EXPECT_EQ(recorded[i].frame % frame_model::frame_alignment, 0u);
    EXPECT_GT(recorded[i - 1].frame, recorded[i].frame);
    EXPECT_EQ(walked[i].link, recorded[i - 1].frame);
    EXPECT_EQ(walked[i].return_address, recorded[i].return_address);
  }
  EXPECT_EQ(caller_of_innermost, recorded[depth - 2].frame);
}

}  // namespace
