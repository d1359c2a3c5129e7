# call_outermost(routine): calls routine as the outermost routine of the
# run, with %rbp cleared: its frame record links to nothing, and every walk
# of the chain ends at its return into this entry. The routine never
# returns; it may leave by an exception (the tests' scripted exit), which
# the unwind information lets pass on to our caller.
        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        pushq   %rbp            # the stack is 16-byte aligned again
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        xorl    %ebp, %ebp
        call    *%rdi
        ud2
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
