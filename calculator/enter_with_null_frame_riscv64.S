# enter_with_null_frame(routine): calls routine with the frame register s0
# cleared, so the routine's frame record has a null link. The routine never
# returns.
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, @function
enter_with_null_frame:
        addi    sp, sp, -16     # the stack stays 16-byte aligned
        sd      ra, 8(sp)
        sd      s0, 0(sp)
        li      s0, 0
        jalr    a0
        unimp
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",@progbits
