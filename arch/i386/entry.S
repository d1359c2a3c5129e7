# call_outermost(routine): calls routine as the outermost routine of the
# run, with %ebp cleared: its frame record links to nothing, and every walk
# of the chain ends at its return into this entry. The routine never
# returns; it may leave by an exception (the tests' scripted exit), which
# the unwind information lets pass on to our caller.
# One file for both systems of the processor: the C name is the assembler's
# symbol on Linux, with a leading underscore on Windows
# (__USER_LABEL_PREFIX__); ELF alone knows a symbol's type and size.
#define JOIN_(prefix, name) prefix##name
#define JOIN(prefix, name) JOIN_(prefix, name)
#define ENTRY JOIN(__USER_LABEL_PREFIX__, call_outermost)

        .text
        .globl  ENTRY
#ifdef __ELF__
        .type   ENTRY, @function
#endif
ENTRY:
        .cfi_startproc
        pushl   %ebp
        .cfi_def_cfa_offset 8
        .cfi_offset %ebp, -8
        pushl   %ebx            # where the caller's stack is, for the unwinder
        .cfi_def_cfa_offset 12
        .cfi_offset %ebx, -12
        movl    %esp, %ebx
        .cfi_def_cfa_register %ebx
        movl    12(%esp), %eax  # the routine
        xorl    %ebp, %ebp
        andl    $-16, %esp      # Windows keeps only 4-byte boundaries
        call    *%eax
        ud2
        .cfi_endproc
#ifdef __ELF__
        .size   ENTRY, .-ENTRY
        .section .note.GNU-stack,"",@progbits
#endif
