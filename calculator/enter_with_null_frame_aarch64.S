// enter_with_null_frame(routine): calls routine with the frame register x29
// cleared, so the routine's frame record has a null link. The routine never
// returns.
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, %function
enter_with_null_frame:
        stp     x29, x30, [sp, #-16]!   // the stack stays 16-byte aligned
        mov     x29, xzr
        blr     x0
        brk     #0
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",%progbits
