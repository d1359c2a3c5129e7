// call_outermost(routine): calls routine as the outermost routine of the
// run, with the frame register x29 cleared: its frame record links to
// nothing, and every walk of the chain ends at its return into this entry.
// The routine never returns; it may leave by an exception (the tests'
// scripted exit), which the unwind information lets pass on to our caller.
        .text
        .globl  call_outermost
        .type   call_outermost, %function
call_outermost:
        .cfi_startproc
        stp     x29, x30, [sp, #-16]!   // the stack stays 16-byte aligned
        .cfi_def_cfa_offset 16
        .cfi_offset 29, -16
        .cfi_offset 30, -8
        mov     x29, xzr
        blr     x0
        brk     #0
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",%progbits
