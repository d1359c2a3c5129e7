# enter_with_null_frame(routine): calls routine with %ebp cleared, so the
# routine's frame record has a null link. The routine never returns.
        .text
        .globl  _enter_with_null_frame
_enter_with_null_frame:
        movl    4(%esp), %eax
        pushl   %ebp
        xorl    %ebp, %ebp
        andl    $-16, %esp
        call    *%eax
        ud2
