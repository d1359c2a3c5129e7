@ call_outermost(routine): calls routine as the outermost routine of the
@ run, with the frame register fp (r11) cleared: its frame record links to
@ nothing, and every walk of the chain ends at its return into this entry.
@ The routine never returns; it may leave by an exception (the tests'
@ scripted exit), which the unwind information (the ARM exception tables)
@ lets pass on to our caller. ARM code, as the routines it calls.
        .syntax unified
        .arm
        .text
        .globl  call_outermost
        .type   call_outermost, %function
call_outermost:
        .fnstart
        .save   {fp, lr}
        push    {fp, lr}        @ the stack stays 8-byte aligned
        mov     fp, #0
        blx     r0
        udf     #0
        .fnend
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",%progbits
