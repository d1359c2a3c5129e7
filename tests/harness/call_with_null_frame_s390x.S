# call_with_null_frame(routine): calls routine from a frame whose back chain
# is null, so that the routine's frame links to a frame that links to
# nothing and ends the backtrace there. The routine is not expected to
# return; it may leave by an exception, which the unwind information below
# lets pass on to our caller.
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, @function
call_with_null_frame:
        .cfi_startproc
        stmg    %r14, %r15, 112(%r15)
        .cfi_offset %r14, -48
        .cfi_offset %r15, -40
        lay     %r15, -160(%r15)
        .cfi_def_cfa_offset 320
        mvghi   0(%r15), 0
        basr    %r14, %r2
        .short  0
        .cfi_endproc
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",@progbits
