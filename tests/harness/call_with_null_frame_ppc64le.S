# call_with_null_frame(routine): calls routine from a frame whose back chain
# is null, so that the routine's frame links to a frame that links to
# nothing and ends the backtrace there. The routine is not expected to
# return; it may leave by an exception, which the unwind information below
# lets pass on to our caller.
        .abiversion 2
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, @function
call_with_null_frame:
        .cfi_startproc
        mflr    0
        std     0, 16(1)
        .cfi_offset lr, 16
        stdu    1, -32(1)
        .cfi_def_cfa_offset 32
        li      0, 0
        std     0, 0(1)
        mr      12, 3
        mtctr   12
        bctrl
        trap
        .cfi_endproc
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",@progbits
