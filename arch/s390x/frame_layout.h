// The frame record of 64-bit IBM Z in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET 0
#define FRAME_RETURN_OFFSET 112
#define FRAME_RETURN_IN_LINKED_FRAME 1
#define FRAME_ALIGNMENT 8
#define FRAME_LEAST 160
