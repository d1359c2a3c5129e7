// The frame record of 32-bit ARM in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET -12
#define FRAME_RETURN_OFFSET -4
#define FRAME_RETURN_IN_LINKED_FRAME 0
// The stack pointer stays on a 4-byte boundary inside a routine (8 at a
// call); fp lies 4 bytes below it at the entry.
#define FRAME_ALIGNMENT 4
// The least a routine that calls another takes of the stack: the four
// words of its record (fp, ip, lr, pc).
#define FRAME_LEAST 16
