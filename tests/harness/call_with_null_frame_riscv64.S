# call_with_null_frame(routine): calls routine with the frame register s0
# cleared, so that the routine's frame record has a null link and ends the
# backtrace there. The routine is not expected to return; it may leave by an
# exception, which the unwind information below lets pass on to our caller.
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, @function
call_with_null_frame:
        .cfi_startproc
        addi    sp, sp, -16
        .cfi_def_cfa_offset 16
        sd      ra, 8(sp)
        sd      s0, 0(sp)
        .cfi_offset ra, -8
        .cfi_offset s0, -16
        li      s0, 0
        jalr    a0
        unimp
        .cfi_endproc
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",@progbits
