# Start-up of VRATESET.COM, before any C++ runs.
#
# DOS enters a .COM at 0100h with CS = DS = ES = SS = its PSP segment, the memory block of the
# program as large as DOS could give it, and SP at its top. g++ -m16 code needs the direction
# flag clear, ES = DS and the upper half of ESP zero, and calls with 4-byte return addresses
# (calll): dos_start is called that way.

    .section .text.start,"ax",@progbits     # placed first by com.ld: _start is at 0100h
    .globl _start

    # First, with 8086 instructions only: a processor before the 386, or a DOS before 2.0 (no
    # exit code, no files by handle), gets a message and the program ends; DOS function 09h
    # and INT 20h are on every DOS.
    .code16
_start:
    cld
    pushf
    popw    %dx                             # the flags as they were
    movw    %dx, %ax
    andw    $0x0FFF, %ax                    # bits 12-15 cleared ...
    pushw   %ax
    popf
    pushf
    popw    %ax
    andw    $0xF000, %ax
    cmpw    $0xF000, %ax                    # ... stay set on an 8086 or 80186
    je      .Lnot_386
    movw    %dx, %ax
    orw     $0x7000, %ax                    # bits 12-14 (IOPL, NT) set ...
    pushw   %ax
    popf
    pushf
    popw    %ax
    pushw   %dx
    popf                                    # (the flags back as they were)
    testw   $0x7000, %ax                    # ... stay clear on a 286 in real mode
    jz      .Lnot_386
    movb    $0x30, %ah                      # the DOS version: AL major, 0 on DOS 1
    int     $0x21
    cmpb    $2, %al
    jae     .Lgo
    movw    $needs_dos_2, %dx
    jmp     .Lrefuse
.Lnot_386:
    movw    $.Lneeds_386, %dx
.Lrefuse:
    movb    $0x09, %ah
    int     $0x21
    movw    $0x4C03, %ax                    # exit code 3
    int     $0x21
    int     $0x20                           # DOS 1: the old way out

    .code16gcc
.Lgo:
    movzwl  %sp, %esp
    movw    %ds, %ax
    movw    %ax, %es

    # Keep 64 KiB of the block, or all of it when DOS gave less, and give the rest back.
    movw    $0x1000, %bx
    movb    $0x4A, %ah
    int     $0x21
    jnc     .Lsized
    movb    $0x4A, %ah                      # BX: the most this block can have
    int     $0x21
    jc      .Lno_memory
.Lsized:
    cmpw    $__memory_needed, %bx           # image, BSS and stack must fit
    jb      .Lno_memory
    movzwl  %bx, %ebx
    shll    $4, %ebx                        # the block's end, 10000h for a whole segment

    # Zero the BSS (no stack needed), then the stack at the block's end, below 10000h: with a
    # 16-bit stack segment only SP changes, and g++ addresses frames through ESP and EBP.
    movw    $__bss_start, %di
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorw    %ax, %ax
    rep stosb
    movl    %ebx, dos_memory_end
    leal    -4(%ebx), %esp
    calll   dos_start                       # does not come back

.Lno_memory:
    movw    $2, %bx                         # standard error
    movw    $.Lno_memory_end - .Lno_memory_text, %cx
    movw    $.Lno_memory_text, %dx
    movb    $0x40, %ah
    int     $0x21
    movw    $0x4C08, %ax                    # exit code 8: not enough memory
    int     $0x21

    .section .rodata.start,"a",@progbits    # the texts, apart from the code
.Lneeds_386:
    .ascii  "This program requires an 80386 or later processor.\r\n$"
.Lno_memory_text:
    .ascii  "Not enough memory\r\n"
.Lno_memory_end:
    .section .note.GNU-stack,"",@progbits
