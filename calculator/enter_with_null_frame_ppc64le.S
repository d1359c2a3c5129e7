# enter_with_null_frame(routine): calls routine from a frame whose back
# chain is null, so the routine's frame links to a frame that links to
# nothing, which holds the routine's return address. The routine never
# returns. (The frame register r1 cannot be cleared: it is the stack
# pointer.)
        .abiversion 2
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, @function
enter_with_null_frame:
        mflr    0
        std     0, 16(1)        # our return address, in the caller's frame
        stdu    1, -32(1)       # a frame of the least size
        li      0, 0
        std     0, 0(1)         # whose back chain is null
        mr      12, 3           # a global entry finds its address in r12
        mtctr   12
        bctrl
        trap
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",@progbits
