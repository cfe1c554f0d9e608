// The processor as every layer speaks of it: the register set an interrupt is issued with and
// returns, the bits of the flags register, and a real-mode address.
#ifndef PC_FACTS_CPU_H
#define PC_FACTS_CPU_H

#include <stdint.h>

struct CpuRegisters {
    uint16_t ax, bx, cx, dx, bp, si, di, flags, ds, es;
};

const uint16_t CPU_CARRY_FLAG = 0x0001;
const uint16_t CPU_ZERO_FLAG = 0x0040;
const uint16_t CPU_INTERRUPT_FLAG = 0x0200;
const uint16_t CPU_FLAGS_ALWAYS_SET = 0x0002;   // bit 1 reads as 1 on every x86
const uint16_t CPU_STATUS_FLAGS = 0x08D5;       // CF PF AF ZF SF OF: what a service returns

// A real-mode address.
struct FarPtr {
    uint16_t segment, offset;
};

#endif
