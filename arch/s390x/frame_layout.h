// The frame record of 64-bit IBM Z in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET 0
#define FRAME_RETURN_OFFSET 112
#define FRAME_RETURN_IN_LINKED_FRAME 1
// The stack pointer stays on an 8-byte boundary.
#define FRAME_ALIGNMENT 8
// The least frame: the 160 bytes a frame keeps for its callee.
#define FRAME_LEAST 160
