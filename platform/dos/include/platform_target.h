// On DOS the primitives that are single instructions are given inline, so that drawing a pixel
// costs its port writes and little more.
#ifndef PLATFORM_TARGET_H
#define PLATFORM_TARGET_H

#include "platform/dos/cpu.h"

inline uint8_t port_in(uint16_t port)
{
    return cpu_in8(port);
}

inline void port_out(uint16_t port, uint8_t value)
{
    cpu_out8(port, value);
}

inline uint8_t far_read(uint16_t segment, uint16_t offset)
{
    return cpu_far_read8(segment, offset);
}

inline void far_write(uint16_t segment, uint16_t offset, uint8_t value)
{
    cpu_far_write8(segment, offset, value);
}

inline void far_rewrite(uint16_t segment, uint16_t offset, uint16_t count, uint16_t stride)
{
    cpu_far_rewrite8(segment, offset, count, stride);
}

inline void far_fill(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count)
{
    cpu_far_fill8(segment, offset, value, count);
}

inline FarPtr far_pointer(const void* data, uint16_t)
{
    FarPtr at = {cpu_data_segment(), uint16_t(uintptr_t(data))};
    return at;
}

// The service wrote into the program's own memory: nothing to bring back.
inline void far_copy_back(void*, uint16_t, FarPtr) {}

inline void cpu_interrupt(uint8_t number, CpuRegisters* regs)
{
    cpu_int(number, regs);
}

inline uint16_t cpu_flags()
{
    return cpu_read_flags();
}

inline void interrupts_off()
{
    cpu_cli();
}

inline void interrupts_on()
{
    cpu_sti();
}

// A DOS program starts once: its state needs no section of its own.
#define PROGRAM_STATE

#endif
