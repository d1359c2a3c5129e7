// Chains of frame records laid out as the build's processor keeps them
// (platform/frame_model.h), in storage the test owns, for the tests of the
// backtrace. Routine 0 is the innermost; routine i links to routine i + 1,
// whose frame lies higher, and the last to the entry, whose null link ends
// the chain (where a processor keeps a routine's return address in its
// caller's frame, the entry keeps a frame for it too, as the entry
// trampoline does).
//
//   with_frame_chain<3>([](FrameChain<3>& chain) {
//     chain.set_return(0, 0x401000);   // ... and 1, 2
//     platform::mark_run_stack_top(chain.top());
//     write_backtrace(stream, chain.frame(0));   // three lines
//   });
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/frame_model.h"

template <int Length>
class FrameChain {
 public:
  FrameChain() {
    std::memset(storage_, 0, sizeof storage_);
    for (int i = 0; i < frames; ++i) {
      link(i, i + 1 < frames ? frame(i + 1) : 0);
    }
  }

  Frame frame(int i) const {
    return reinterpret_cast<std::uintptr_t>(storage_) + bias +
           static_cast<std::uintptr_t>(i) * stride;
  }

  // Routine i's link: a frame of the chain, or any other address.
  void link(int i, Frame to) {
    write(frame_model::link_slot(frame(i)), to);
  }

  // Routine i's return address, where the processor keeps it given the link
  // it has now (none where that is in the linked frame and the link null).
  void set_return(int i, std::uintptr_t address) {
    const std::uintptr_t slot = frame_model::return_slot(frame(i), link_of(i));
    if (slot != 0) write(slot, address);
  }

  // Above every word of the chain.
  std::uintptr_t top() const {
    return reinterpret_cast<std::uintptr_t>(storage_) + sizeof storage_;
  }

  // At or below every word of the chain (a record may lie below its
  // frame).
  std::uintptr_t bottom() const {
    return reinterpret_cast<std::uintptr_t>(storage_);
  }

 private:
  static constexpr std::ptrdiff_t word = sizeof(std::uintptr_t);
  // The words one frame holds, relative to it: its link, and a return
  // address (its own, or its callee's).
  static constexpr std::ptrdiff_t lowest =
      frame_model::link_offset < frame_model::return_offset
          ? frame_model::link_offset
          : frame_model::return_offset;
  static constexpr std::ptrdiff_t highest =
      (frame_model::link_offset > frame_model::return_offset
           ? frame_model::link_offset
           : frame_model::return_offset) +
      word;
  static constexpr std::uintptr_t round_up(std::ptrdiff_t bytes) {
    const auto alignment =
        static_cast<std::ptrdiff_t>(frame_model::frame_alignment);
    return static_cast<std::uintptr_t>((bytes + alignment - 1) / alignment *
                                       alignment);
  }
  static constexpr std::uintptr_t stride = round_up(highest - lowest);
  static constexpr std::uintptr_t bias = round_up(lowest < 0 ? -lowest : 0);
  static constexpr int frames =
      Length + (frame_model::return_in_linked_frame ? 1 : 0);
  static constexpr std::size_t size = static_cast<std::size_t>(
      static_cast<std::ptrdiff_t>(bias + (frames - 1) * stride) + highest);

  Frame link_of(int i) const {
    Frame link;
    std::memcpy(&link, at(frame_model::link_slot(frame(i))), sizeof link);
    return link;
  }

  const unsigned char* at(std::uintptr_t address) const {
    return storage_ + (address - reinterpret_cast<std::uintptr_t>(storage_));
  }

  void write(std::uintptr_t address, std::uintptr_t value) {
    std::memcpy(storage_ + (address - reinterpret_cast<std::uintptr_t>(storage_)),
                &value, sizeof value);
  }

  alignas(frame_model::frame_alignment) unsigned char storage_[size];
};

namespace frame_chain_detail {

// The frame of a routine that `with_frame_chain` calls: below every word of
// the chain when the chain lies where a backtrace looks for it.
[[gnu::noinline]] inline Frame callee_frame() {
  return frame_model::current_frame();
}

}  // namespace frame_chain_detail

// Runs `use(chain)` with a chain of `Length` routines on the thread's own
// stack, above every frame `use` and its callees make: where the walk of a
// backtrace accepts records (platform::on_run_stack). The chain is a local
// of this routine, which the address sanitizer leaves alone: in a routine it
// instruments, a local may live on the sanitizer's own stack of frames (to
// catch a use after return), away from the thread's stack. Where the chain
// still lies anywhere else, the test fails here, saying so.
template <int Length, typename Use>
[[gnu::noinline, gnu::no_sanitize_address]] void with_frame_chain(Use use) {
  FrameChain<Length> chain;
  const Frame below = frame_chain_detail::callee_frame();
  if (chain.bottom() <= below) {
    ADD_FAILURE() << "the chain of frame records at 0x" << std::hex
                  << chain.bottom() << " lies below the frame of a routine "
                  << "its holder calls (0x" << below
                  << "): not on the thread's stack";
    return;
  }
  use(chain);
}
