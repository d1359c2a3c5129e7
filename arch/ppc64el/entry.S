# call_outermost(routine): calls routine as the outermost routine of the
# run, from a frame whose back chain is null: the routine's frame links to
# that frame, which holds the routine's return address and links to
# nothing, so every walk of the chain ends at its return into this entry.
# (The frame register r1 cannot be cleared: it is the stack pointer.) The
# routine never returns; it may leave by an exception (the tests' scripted
# exit), which the unwind information lets pass on to our caller.
#include "frame_layout.h"

        .abiversion 2
        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        mflr    0
        std     0, FRAME_RETURN_OFFSET(1)   # our return address, in the caller's frame
        .cfi_offset lr, FRAME_RETURN_OFFSET
        stdu    1, -FRAME_LEAST(1)          # a frame of the least size
        .cfi_def_cfa_offset FRAME_LEAST
        li      0, 0
        std     0, 0(1)                     # whose back chain is null
        mr      12, 3                       # a global entry finds its address in r12
        mtctr   12
        bctrl
        trap
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
