// The frame-record model of the build's processor: where a routine keeps
// its frame record, and how a diverted thread enters a routine as though
// called. One file per processor, in its home (arch/<name>/frame_model.h,
// with its numbers in frame_layout.h beside it); the build names the one of
// its processor in CALCULATOR_FRAME_MODEL.
//
// A frame is the value a routine's frame register holds while it runs
// (frame_model::current_frame()). Its record is two words of the stack: the
// link, which is the caller's frame (null in the routine the entry called),
// and the return address into the caller. Each model says where both sit:
//
//   link_offset             the link at frame + link_offset
//                           (FRAME_LINK_OFFSET)
//   return_in_linked_frame  false: the return address at frame +
//                           return_offset; true: at link + return_offset,
//                           in the caller's frame (none where the link is
//                           null) (FRAME_RETURN_IN_LINKED_FRAME,
//                           FRAME_RETURN_OFFSET)
//   frame_alignment         every frame is a multiple of it
//                           (FRAME_ALIGNMENT)
//   minimum_frame           the fewest bytes of stack a routine that calls
//                           another takes (FRAME_LEAST)
//   current_frame()         the frame of the routine it is inlined into
//   enter_as_call(fault, top, routine)
//                           the interrupted thread enters `routine` as
//                           though the interrupted instruction had called
//                           it, on a stack below `top`, with every other
//                           register as at the fault: the routine's
//                           caller's frame is the interrupted routine's
//   return_address_at_entry(fault), aligned_at_entry(stack_pointer)
//                           where a routine so entered finds its return
//                           address, and the stack alignment it finds (for
//                           the tests of the diversion)
//
// The words of a record are std::uintptr_t, in the processor's byte order.
// A caller's frame lies above its callee's: the chain rises toward the
// entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include CALCULATOR_FRAME_MODEL

// A routine's frame, as its frame register holds it; 0 for none.
using Frame = std::uintptr_t;

namespace frame_model {

static_assert(frame_alignment >= alignof(std::uintptr_t) &&
                  (frame_alignment & (frame_alignment - 1)) == 0,
              "a frame's alignment is a power of two, at least a word's");

// Where the link of `frame` sits.
constexpr std::uintptr_t link_slot(Frame frame) {
  return frame + static_cast<std::uintptr_t>(link_offset);
}

// Where the return address of `frame`, whose link is `link`, sits; 0 when
// it sits in the linked frame and the link is null.
constexpr std::uintptr_t return_slot(Frame frame, Frame link) {
  if (!return_in_linked_frame) {
    return frame + static_cast<std::uintptr_t>(return_offset);
  }
  return link == 0 ? 0 : link + static_cast<std::uintptr_t>(return_offset);
}

// Just above the words a frame holds: its link, and a return address (its
// own, or its callee's where the processor keeps that in the caller's
// frame). The run's stack ends here above the routine that enters the run.
constexpr std::uintptr_t record_end(Frame frame) {
  const std::ptrdiff_t highest =
      link_offset > return_offset ? link_offset : return_offset;
  return frame + static_cast<std::uintptr_t>(highest) + sizeof(std::uintptr_t);
}

// The link held in the record of the routine this is inlined into: the
// frame of its caller. Every routine keeps a record, so this is always the
// caller's.
[[gnu::always_inline]] inline Frame caller_frame() {
  return *reinterpret_cast<const Frame*>(link_slot(current_frame()));
}

}  // namespace frame_model
