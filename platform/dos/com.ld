/* A DOS .COM: one 64 KiB segment, code from 0100h, a flat image (DOS loads a .COM as it is).
   Linked as ELF, so that unused sections are collected, then copied out as the flat image. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

__stack_size = 0x2000;

SECTIONS
{
    . = 0x100;
    .text : {
        *(.text.start)                      /* _start at 0100h */
        *(.text.unlikely .text.unlikely.*)
        *(.text.startup .text.startup.*)    /* g++ puts main here */
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : { __init_array_start = .; KEEP(*(.init_array .init_array.* .ctors)) __init_array_end = .; }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        . = ALIGN(4);
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    /* Paragraphs of the block the program cannot run without: image, BSS and stack. */
    __memory_needed = (__bss_end + __stack_size + 15) >> 4;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .dtors) }
}
ASSERT(__init_array_end == __init_array_start, "a static constructor: the program code must not have one")
ASSERT(__bss_end + __stack_size <= 0x10000, "image, BSS and stack exceed 64 KiB")
