// Every instruction the DOS build needs that C++ cannot say: port I/O, memory in other
// segments, the flags, CLI/STI and the software interrupt. All inline assembly lives here.
//
// Kept by the start-up code: CS = DS = ES = SS (one segment), the direction flag clear, the
// upper half of ESP zero. FS is the scratch segment register (g++ -m16 never touches FS or GS).
#ifndef PLATFORM_DOS_CPU_H
#define PLATFORM_DOS_CPU_H

#include <stdint.h>

// CpuRegisters: AX BX CX DX BP SI DI FLAGS DS ES, 16 bits each (platform/binding.h).
struct CpuRegisters;

inline void cpu_out8(uint16_t port, uint8_t value)
{
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

inline uint8_t cpu_in8(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

// A byte at segment:offset, through FS. The offset goes in a zero-extended 32-bit register.
inline uint8_t cpu_far_read8(uint16_t segment, uint16_t offset)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\t"
                 "movb %%fs:(%2), %b0"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t(offset))
                 : "memory");
    return value;
}

inline void cpu_far_write8(uint16_t segment, uint16_t offset, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\t"
                 "movb %b2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(uint32_t(offset)), "q"(value)
                 : "memory");
}

// `count` bytes `stride` apart from segment:offset, each read and written back, through ES.
inline void cpu_far_rewrite8(uint16_t segment, uint16_t offset, uint16_t count, uint16_t stride)
{
    if (count == 0)
        return;
    uint32_t di = offset, cx = count;
    asm volatile("pushw %%es\n\t"
                 "movw %w3, %%es\n"
                 "1:\n\t"
                 "movb %%es:(%%di), %%al\n\t"
                 "movb %%al, %%es:(%%di)\n\t"
                 "addw %w2, %%di\n\t"
                 "decw %%cx\n\t"
                 "jnz 1b\n\t"
                 "popw %%es"
                 : "+D"(di), "+c"(cx)
                 : "r"(stride), "r"(segment)
                 : "memory", "eax", "cc");
}

// `count` bytes at segment:offset upwards through ES, which is put back: four at a time (REP
// STOSD; the bus splits them for a 16-bit or 8-bit card), then the rest (REP STOSB).
inline void cpu_far_fill8(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count)
{
    uint32_t di = offset, cx = count / 4u, rest = count % 4u;
    asm volatile("pushw %%es\n\t"
                 "movw %w4, %%es\n\t"
                 "rep stosl\n\t"
                 "movl %3, %%ecx\n\t"
                 "rep stosb\n\t"
                 "popw %%es"
                 : "+D"(di), "+c"(cx)
                 : "a"(uint32_t(value) * 0x01010101u), "r"(rest), "r"(segment)
                 : "memory");
}

// Bytes within the program's own segment (DS:SI to ES:DI, ES = DS).
inline void cpu_copy_up(void* to, const void* from, uint16_t count)
{
    uint32_t cx = count;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(cx) : : "memory");
}

// Backwards from the last byte: for an overlapping move to a higher address.
inline void cpu_copy_down(void* to_last, const void* from_last, uint16_t count)
{
    uint32_t cx = count;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(to_last), "+S"(from_last), "+c"(cx) : : "memory");
}

inline void cpu_fill(void* to, uint8_t value, uint16_t count)
{
    uint32_t cx = count;
    asm volatile("rep stosb" : "+D"(to), "+c"(cx) : "a"(value) : "memory");
}

inline uint16_t cpu_read_flags()
{
    uint16_t flags;
    asm volatile("pushfw\n\t"
                 "popw %w0"
                 : "=r"(flags));
    return flags;
}

// The program's one segment (CS = DS = ES = SS).
inline uint16_t cpu_data_segment()
{
    uint16_t ds;
    asm("movw %%ds, %w0" : "=r"(ds));
    return ds;
}

inline void cpu_cli() { asm volatile("cli" : : : "memory"); }
inline void cpu_sti() { asm volatile("sti" : : : "memory"); }

// INT `number` (chosen at run time) with AX BX CX DX BP SI DI DS ES loaded from *regs and the
// status flags (CF PF AF ZF SF OF) from regs->flags, IF, DF and TF as they stand; afterwards
// *regs holds every register and the whole FLAGS word as the interrupt left them.
//
// A real INT instruction (flags pushed, the handler's IRET returns after it), so that whatever
// intercepts the instruction itself sees it; its number byte is written into the code first,
// and a jump after the write empties a 386's prefetch queue of the old byte.
extern "C" __attribute__((regparm(0))) void cpu_int(uint8_t number, CpuRegisters* regs);

// Assembled into every unit that includes this header as one COMDAT group: the linker keeps one.
// Stack after the saves: 0 ES, 2 DS, 4 EBX, 8 EDI, 12 ESI, 16 EBP, 20 return address (calll),
// 24 number, 28 regs. CpuRegisters: 0 AX 2 BX 4 CX 6 DX 8 BP 10 SI 12 DI 14 FLAGS 16 DS 18 ES.
asm(R"(
    .pushsection .text.cpu_int,"axG",@progbits,cpu_int,comdat
    .globl  cpu_int
    .type   cpu_int, @function
cpu_int:
    pushl   %ebp
    pushl   %esi
    pushl   %edi
    pushl   %ebx
    pushw   %ds
    pushw   %es
    movw    %sp, %bp
    movb    24(%bp), %al
    movb    %al, %cs:.Lcpu_int_number    # the INT instruction's operand, below
    jmp     .Lcpu_int_fetched            # the prefetch queue is refilled from here
.Lcpu_int_fetched:
    movw    28(%bp), %si                 # regs (a near pointer: its low word)
    pushw   %si
    pushfw
    popw    %ax
    andw    $0xF72A, %ax                 # the flags as they stand, without OF SF ZF AF PF CF
    movw    14(%si), %bx
    andw    $0x08D5, %bx                 # ... which come from regs->flags
    orw     %bx, %ax
    pushw   %ax
    pushw   10(%si)
    pushw   16(%si)
    movw    0(%si), %ax
    movw    2(%si), %bx
    movw    4(%si), %cx
    movw    6(%si), %dx
    movw    8(%si), %bp
    movw    12(%si), %di
    movw    18(%si), %es
    popw    %ds
    popw    %si
    popfw
    .byte   0xCD                         # INT n
.Lcpu_int_number:
    .byte   0
    pushfw
    pushw   %ds
    pushw   %si                          # 0 SI, 2 DS, 4 FLAGS, 6 regs, 8 ES, 10 DS
    movw    10(%esp), %si
    movw    %si, %ds
    movw    6(%esp), %si
    movw    %ax, 0(%si)
    movw    %bx, 2(%si)
    movw    %cx, 4(%si)
    movw    %dx, 6(%si)
    movw    %bp, 8(%si)
    movw    %di, 12(%si)
    movw    %es, 18(%si)
    popw    10(%si)
    popw    16(%si)
    popw    14(%si)
    addw    $2, %sp
    popw    %es
    popw    %ds
    popl    %ebx
    popl    %edi
    popl    %esi
    popl    %ebp
    cld
    retl
    .size   cpu_int, . - cpu_int
    .popsection
)");

#endif
