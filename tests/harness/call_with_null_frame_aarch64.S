// call_with_null_frame(routine): calls routine with the frame register x29
// cleared, so that the routine's frame record has a null link and ends the
// backtrace there. The routine is not expected to return; it may leave by
// an exception, which the unwind information below lets pass on to our
// caller.
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, %function
call_with_null_frame:
        .cfi_startproc
        stp     x29, x30, [sp, #-16]!
        .cfi_def_cfa_offset 16
        .cfi_offset 29, -16
        .cfi_offset 30, -8
        mov     x29, xzr
        blr     x0
        brk     #0
        .cfi_endproc
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",%progbits
