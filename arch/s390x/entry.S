# call_outermost(routine): calls routine as the outermost routine of the
# run, from a frame whose back chain is null: the routine's frame links to
# that frame, which holds the routine's return address and links to
# nothing, so every walk of the chain ends at its return into this entry.
# (The frame register r15 cannot be cleared: it is the stack pointer.) The
# routine never returns; it may leave by an exception (the tests' scripted
# exit), which the unwind information lets pass on to our caller. The
# caller's frame, like every frame, begins with the least frame's bytes
# kept for its callee, above which the call finds its frame address.
#include "frame_layout.h"

        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        # r14 and r15 in the caller's frame, as routines save them
        stmg    %r14, %r15, FRAME_RETURN_OFFSET(%r15)
        .cfi_offset %r14, FRAME_RETURN_OFFSET - FRAME_LEAST
        .cfi_offset %r15, FRAME_RETURN_OFFSET + 8 - FRAME_LEAST
        lay     %r15, -FRAME_LEAST(%r15)    # a frame of the least size
        .cfi_def_cfa_offset 2 * FRAME_LEAST
        mvghi   0(%r15), 0                  # whose back chain is null
        basr    %r14, %r2
        .short  0                           # no instruction: an operation exception
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
