#include "ulib/pixel.h"

#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "pc_facts/services.h"

void Get_Address(uint16_t x, uint16_t y, uint16_t* offset, uint8_t* mask)
{
    *offset = uint16_t(y * 80 + (x >> 3));
    *mask = uint8_t(0x80 >> (x & 7));
}

void _Write_Dot(int16_t x, int16_t y, int16_t colour)
{
    uint16_t offset;
    uint8_t mask;
    Get_Address(uint16_t(x), uint16_t(y), &offset, &mask);
    interrupts_off();
    // All four planes take the colour, for this one pixel only; the latches keep the other seven.
    set_reset_pixel(offset, mask, uint8_t(colour));
    interrupts_on();
}

void _INT10(uint16_t* block)
{
    CpuRegisters regs;
    regs.ax = block[INT10_AX];
    regs.bx = block[INT10_BX];
    regs.cx = block[INT10_CX];
    regs.dx = block[INT10_DX];
    regs.bp = block[INT10_BP];
    regs.si = block[INT10_SI];
    regs.di = block[INT10_DI];
    regs.flags = block[INT10_FLAGS];
    regs.ds = block[INT10_DS];
    regs.es = block[INT10_ES];
    cpu_interrupt(INT_VIDEO, &regs);
    block[INT10_AX] = regs.ax;
    block[INT10_BX] = regs.bx;
    block[INT10_CX] = regs.cx;
    block[INT10_DX] = regs.dx;
    block[INT10_BP] = regs.bp;
    block[INT10_SI] = regs.si;
    block[INT10_DI] = regs.di;
    block[INT10_FLAGS] = regs.flags;
    block[INT10_DS] = regs.ds;
    block[INT10_ES] = regs.es;
}

uint16_t _PSW()
{
    return cpu_flags();
}
