# enter_with_null_frame(routine): calls routine with %rbp cleared, so the
# routine's frame record has a null link. The routine never returns.
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, @function
enter_with_null_frame:
        pushq   %rbp            # the stack is 16-byte aligned again
        xorl    %ebp, %ebp
        call    *%rdi
        ud2
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",@progbits
