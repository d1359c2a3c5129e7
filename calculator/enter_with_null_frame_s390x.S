# enter_with_null_frame(routine): calls routine from a frame whose back
# chain is null, so the routine's frame links to a frame that links to
# nothing, which holds the routine's return address. The routine never
# returns.
        .text
        .globl  enter_with_null_frame
        .type   enter_with_null_frame, @function
enter_with_null_frame:
        stmg    %r14, %r15, 112(%r15)   # in the caller's frame, as routines do
        lay     %r15, -160(%r15)        # a frame of the least size
        mvghi   0(%r15), 0              # whose back chain is null
        basr    %r14, %r2
        .short  0                       # no instruction: an operation exception
        .size   enter_with_null_frame, .-enter_with_null_frame
        .section .note.GNU-stack,"",@progbits
