# enter_with_null_frame(routine): calls routine with %ebp cleared, so the
# routine's frame record has a null link. The routine never returns.
# One file for both systems of the processor: the C name is the assembler's
# symbol on Linux, with a leading underscore on Windows
# (__USER_LABEL_PREFIX__); ELF alone knows a symbol's type and size.
#define JOIN_(prefix, name) prefix##name
#define JOIN(prefix, name) JOIN_(prefix, name)
#define ENTRY JOIN(__USER_LABEL_PREFIX__, enter_with_null_frame)

        .text
        .globl  ENTRY
#ifdef __ELF__
        .type   ENTRY, @function
#endif
ENTRY:
        movl    4(%esp), %eax
        pushl   %ebp
        xorl    %ebp, %ebp
        andl    $-16, %esp      # Windows keeps only 4-byte boundaries
        call    *%eax
        ud2
#ifdef __ELF__
        .size   ENTRY, .-ENTRY
        .section .note.GNU-stack,"",@progbits
#endif
