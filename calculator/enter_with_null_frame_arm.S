@ enter_with_null_frame(routine): calls routine with the frame register fp
@ (r11) cleared, so the routine's frame record has a null link. The routine
@ never returns. ARM code, as the routines it calls.
        .syntax unified
        .arm
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, %function
enter_with_null_frame:
        push    {fp, lr}        @ the stack stays 8-byte aligned
        mov     fp, #0
        blx     r0
        udf     #0
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",%progbits
