// The numbers of the processor's frame record (its frame_layout.h, included
// first) as the model's constants; every processor's frame_model.h includes
// this after its frame_layout.h. platform/frame_model.h says what each is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

}  // namespace frame_model
