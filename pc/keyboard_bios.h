// The keyboard BIOS (interrupt 16h): a key's character, and whether one waits. The scan code
// is not modelled (0).
#pragma once

#include "pc_facts/cpu.h"

namespace pc {

class Machine;

class KeyboardBios {
public:
    explicit KeyboardBios(Machine& machine) : machine_(machine) {}

    // AH 00h: waits for a key, AL its character; AH 01h: the zero flag clear when a key waits,
    // and AX as 00h would give it, the key left in the buffer.
    void handle(CpuRegisters& regs);

private:
    Machine& machine_;
};

}  // namespace pc
