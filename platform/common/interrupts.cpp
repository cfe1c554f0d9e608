// Software interrupts over the target's full-register interrupt.
#include "platform/interrupts.h"

void call_interrupt(uint8_t number, CpuRegisters* regs)
{
    regs->flags = cpu_flags();
    cpu_interrupt(number, regs);
}
