@ call_with_null_frame(routine): calls routine with the frame register fp
@ (r11) cleared, so that the routine's frame record has a null link and
@ ends the backtrace there. The routine is not expected to return; it may
@ leave by an exception, which the unwind information below (the ARM
@ exception tables) lets pass on to our caller.
        .syntax unified
        .arm
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, %function
call_with_null_frame:
        .fnstart
        .save   {fp, lr}
        push    {fp, lr}
        mov     fp, #0
        blx     r0
        udf     #0
        .fnend
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",%progbits
