// Software interrupts: the video BIOS, the keyboard BIOS, the mouse driver.
#ifndef PLATFORM_INTERRUPTS_H
#define PLATFORM_INTERRUPTS_H

#include "platform/binding.h"

// INT `number` with `regs` loaded and the flags as they stand; the results come back in `regs`.
void call_interrupt(uint8_t number, CpuRegisters* regs);

#endif
