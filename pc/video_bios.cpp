#include "pc/video_bios.h"

#include <cstring>

#include "pc/bios_fonts.h"
#include "pc_facts/memory.h"
#include "pc_facts/services.h"

namespace pc {

namespace {
size_t linear(uint16_t segment, uint16_t offset) { return (size_t(segment) << 4) + offset; }
}  // namespace

void VideoBios::install_fonts(uint8_t* memory)
{
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X16_OFFSET), BIOS_FONT_8X16, sizeof BIOS_FONT_8X16);
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X14_OFFSET), BIOS_FONT_8X14, sizeof BIOS_FONT_8X14);
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X8_OFFSET), BIOS_FONT_8X8, sizeof BIOS_FONT_8X8);
}

void VideoBios::handle(CpuRegisters& regs)
{
    uint8_t ah = uint8_t(regs.ax >> 8);
    uint8_t al = uint8_t(regs.ax);
    uint8_t bh = uint8_t(regs.bx >> 8);
    uint8_t bl = uint8_t(regs.bx);
    switch (ah) {
    case VIDEO_SET_MODE: {
        uint8_t wanted = al & uint8_t(~VIDEO_KEEP_MEMORY);
        if (wanted != VIDEO_MODE_TEXT && wanted != VIDEO_MODE_VGA16)
            break;   // modes this adapter model does not offer are left unset
        mode = wanted;
        display_on = true;
        ++mode_sets;
        if (mode == VIDEO_MODE_VGA16)
            vga_.set_graphics_mode(!(al & VIDEO_KEEP_MEMORY));
        else
            vga_.set_text_mode();
        break;
    }
    case VIDEO_PALETTE:
        if (al == VIDEO_SET_ONE_DAC)
            vga_.set_dac(bl, uint8_t(regs.dx >> 8), uint8_t(regs.cx >> 8), uint8_t(regs.cx));
        break;
    case VIDEO_CHARACTER_GENERATOR:
        if (al == VIDEO_FONT_INFORMATION) {
            // BH selects the table; ES:BP points at it, CX = bytes per character, DL = rows - 1.
            uint16_t offset = 0, height = 0;
            if (bh == VIDEO_FONT_8X16) {
                offset = FONT_8X16_OFFSET;
                height = 16;
            } else if (bh == VIDEO_FONT_8X14) {
                offset = FONT_8X14_OFFSET;
                height = 14;
            } else if (bh == VIDEO_FONT_8X8) {
                offset = FONT_8X8_OFFSET;
                height = 8;
            }
            if (height != 0) {
                regs.es = VIDEO_ROM_SEGMENT;
                regs.bp = offset;
                regs.cx = height;
                regs.dx = uint16_t((regs.dx & 0xFF00) | (mode == VIDEO_MODE_VGA16 ? 480 / 16 - 1 : 24));
            }
        }
        break;
    case VIDEO_ALTERNATE_SELECT:
        if (bl == VIDEO_REFRESH_CONTROL && al <= 1) {
            display_on = al == 0;
            vga_.changes++;
            regs.ax = (regs.ax & 0xFF00) | VIDEO_ALTERNATE_SELECT;   // function supported
        }
        break;
    default:
        break;
    }
}

}  // namespace pc
