# call_outermost(routine): calls routine as the outermost routine of the
# run, with the frame register s0 cleared: its frame record links to
# nothing, and every walk of the chain ends at its return into this entry.
# The routine never returns; it may leave by an exception (the tests'
# scripted exit), which the unwind information lets pass on to our caller.
        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        addi    sp, sp, -16     # the stack stays 16-byte aligned
        .cfi_def_cfa_offset 16
        sd      ra, 8(sp)
        sd      s0, 0(sp)
        .cfi_offset ra, -8
        .cfi_offset s0, -16
        li      s0, 0
        jalr    a0
        unimp
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
