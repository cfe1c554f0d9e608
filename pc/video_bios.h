// Video BIOS (interrupt 0x10): mode set, display on/off.
#pragma once

#include <cstdint>

#include "platform/interrupts.h"

namespace pc {

class VideoBios {
public:
    uint8_t mode = 0x03;          // 80x25 colour text at power-on
    bool display_on = true;
    unsigned mode_sets = 0;       // how often a mode was set (a set clears the screen)

    void handle(CpuRegisters& regs);
};

}  // namespace pc
