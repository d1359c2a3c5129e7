// The frame record of 32-bit ARM in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET -12
#define FRAME_RETURN_OFFSET -4
#define FRAME_RETURN_IN_LINKED_FRAME 0
#define FRAME_ALIGNMENT 4
#define FRAME_LEAST 16
