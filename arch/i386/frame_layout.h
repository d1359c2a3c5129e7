// The frame record of 32-bit x86 in numbers, written once for its model
// (frame_model.h) and its entry (entry.S); platform/frame_model.h says what
// each one is.
#pragma once

#define FRAME_LINK_OFFSET 0
#define FRAME_RETURN_OFFSET 4
#define FRAME_RETURN_IN_LINKED_FRAME 0
// Windows keeps the stack on a 4-byte boundary only.
#define FRAME_ALIGNMENT 4
// The least a routine takes of the stack: its return address and its record.
#define FRAME_LEAST 8
