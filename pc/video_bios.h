// Video BIOS (interrupt 0x10): set mode (3 and 0x12), display off/on, font information,
// set one DAC register. The font tables live in the BIOS's ROM segment.
#pragma once

#include <cstdint>

#include "pc/vga.h"
#include "pc_facts/cpu.h"

namespace pc {

class VideoBios {
public:
    static constexpr uint16_t FONT_8X16_OFFSET = 0x4000;
    static constexpr uint16_t FONT_8X14_OFFSET = 0x5000;
    static constexpr uint16_t FONT_8X8_OFFSET = 0x5E00;

    explicit VideoBios(Vga& vga) : vga_(vga) {}

    uint8_t mode = 0x03;          // 80x25 colour text at power-on
    bool display_on = true;
    unsigned mode_sets = 0;       // how often a mode was set (a set clears the screen)

    void handle(CpuRegisters& regs);

    // Copies the font tables into the ROM area of `memory` (the first megabyte).
    static void install_fonts(uint8_t* memory);

private:
    Vga& vga_;
};

}  // namespace pc
