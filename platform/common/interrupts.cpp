// Run-time library interrupt calls over the target's full-register interrupt.
#include "platform/interrupts.h"

int int86x(int number, REGS* in, REGS* out, SREGS* segs)
{
    CpuRegisters r;
    r.ax = in->x.ax;
    r.bx = in->x.bx;
    r.cx = in->x.cx;
    r.dx = in->x.dx;
    r.bp = 0;
    r.si = in->x.si;
    r.di = in->x.di;
    r.flags = cpu_flags();
    r.ds = segs->ds;
    r.es = segs->es;
    cpu_interrupt(uint8_t(number), &r);
    out->x.ax = r.ax;
    out->x.bx = r.bx;
    out->x.cx = r.cx;
    out->x.dx = r.dx;
    out->x.si = r.si;
    out->x.di = r.di;
    out->x.cflag = r.flags & CPU_CARRY_FLAG;
    segs->ds = r.ds;
    segs->es = r.es;
    return r.ax;
}

int int86(int number, REGS* in, REGS* out)
{
    SREGS segs = {0, 0, 0, 0};
    return int86x(number, in, out, &segs);
}
