// The frame record of 64-bit RISC-V in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET -16
#define FRAME_RETURN_OFFSET -8
#define FRAME_RETURN_IN_LINKED_FRAME 0
// The stack pointer stays on a 16-byte boundary, and s0 is the one a
// routine was entered with.
#define FRAME_ALIGNMENT 16
// The least a routine takes of the stack: its record.
#define FRAME_LEAST 16
