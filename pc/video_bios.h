// Video BIOS (interrupt 10h) of the Q7 card: set mode (3 and 12h), display off/on, font
// information, set one DAC register, and the VESA BIOS extension 1.2 (4F00h controller
// information, 4F01h mode information, 4F02h set mode, 4F03h current mode, 4F05h window) for
// modes 100h to 107h, those the card's memory holds, with VBE/DDC (4F15h: the capabilities,
// and the monitor's EDID block 0). A mode set times the mode by the chip's refresh field
// (q7_refresh.h) and programs its vertical total into the CRT controller. The font tables and
// the VBE's strings live in its ROM segment.
#pragma once

#include <cstdint>

#include "pc/vga.h"
#include "pc_facts/cpu.h"

namespace pc {

class Machine;

class VideoBios {
public:
    static constexpr uint16_t FONT_8X16_OFFSET = 0x4000;
    static constexpr uint16_t FONT_8X14_OFFSET = 0x5000;
    static constexpr uint16_t FONT_8X8_OFFSET = 0x5E00;
    static constexpr uint16_t VBE_DATA_OFFSET = 0x7000;   // OEM string, mode list, window function

    explicit VideoBios(Machine& machine) : machine_(machine) {}

    uint16_t mode = 0x03;         // 80x25 colour text at power-on
    bool display_on = true;
    unsigned mode_sets = 0;       // how often a mode was set (a set clears the screen)
    bool vbe = true;              // the BIOS has the VESA extension (a machine setting)
    bool ddc = true;              // ... and its DDC function (a machine setting)

    void handle(CpuRegisters& regs);

    // The current mode's timing: its vertical rate on the VGA, its vertical total in the CRT
    // controller (as a mode set leaves them; the machine starts in text mode).
    void program_timing();

    // Copies the font tables and the VBE's data into the ROM area of `memory` (the first megabyte).
    static void install_rom(uint8_t* memory);

private:
    Machine& machine_;

    void set_mode(const VideoMode& wanted, bool keep_memory);
    bool supported(const VideoMode& wanted) const;   // the card's memory holds it
    void vbe_function(CpuRegisters& regs);
    void ddc_function(CpuRegisters& regs);
    void put(uint16_t segment, uint16_t offset, const void* bytes, size_t size);
    void put16(uint16_t segment, uint16_t offset, uint16_t value);
};

}  // namespace pc
