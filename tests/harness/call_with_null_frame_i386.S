# call_with_null_frame(routine): calls routine with %ebp cleared, so that the
# routine's frame record has a null link and ends the backtrace there. The
# routine is not expected to return; it may leave by an exception, which the
# unwind information below lets pass on to our caller.
        .text
        .globl  call_with_null_frame
        .type   call_with_null_frame, @function
call_with_null_frame:
        .cfi_startproc
        pushl   %ebp
        .cfi_def_cfa_offset 8
        .cfi_offset %ebp, -8
        movl    8(%esp), %eax
        xorl    %ebp, %ebp
        subl    $8, %esp        # the call is made from a 16-byte boundary
        .cfi_def_cfa_offset 16
        call    *%eax
        ud2
        .cfi_endproc
        .size   call_with_null_frame, .-call_with_null_frame
        .section .note.GNU-stack,"",@progbits
