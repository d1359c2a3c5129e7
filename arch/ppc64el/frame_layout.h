// The frame record of 64-bit PowerPC in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET 0
#define FRAME_RETURN_OFFSET 16
#define FRAME_RETURN_IN_LINKED_FRAME 1
#define FRAME_ALIGNMENT 16
#define FRAME_LEAST 32
