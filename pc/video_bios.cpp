#include "pc/video_bios.h"

#include <cstring>

#include "pc/bios_fonts.h"

namespace pc {

namespace {
const uint8_t SET_MODE = 0x00;
const uint8_t PALETTE = 0x10;
const uint8_t SET_ONE_DAC = 0x10;        // AL of function 0x10
const uint8_t CHARACTER_GENERATOR = 0x11;
const uint8_t FONT_INFORMATION = 0x30;   // AL of function 0x11
const uint8_t ALTERNATE_SELECT = 0x12;
const uint8_t REFRESH_CONTROL = 0x36;    // BL of function 0x12: AL 0 display on, 1 off
const uint8_t NO_CLEAR = 0x80;           // AL bit of set mode

const uint8_t MODE_TEXT = 0x03, MODE_640X480X16 = 0x12;

size_t linear(uint16_t segment, uint16_t offset) { return (size_t(segment) << 4) + offset; }
}  // namespace

void VideoBios::install_fonts(uint8_t* memory)
{
    std::memcpy(memory + linear(ROM_SEGMENT, FONT_8X16_OFFSET), BIOS_FONT_8X16, sizeof BIOS_FONT_8X16);
    std::memcpy(memory + linear(ROM_SEGMENT, FONT_8X14_OFFSET), BIOS_FONT_8X14, sizeof BIOS_FONT_8X14);
    std::memcpy(memory + linear(ROM_SEGMENT, FONT_8X8_OFFSET), BIOS_FONT_8X8, sizeof BIOS_FONT_8X8);
}

void VideoBios::handle(CpuRegisters& regs)
{
    uint8_t ah = uint8_t(regs.ax >> 8);
    uint8_t al = uint8_t(regs.ax);
    uint8_t bh = uint8_t(regs.bx >> 8);
    uint8_t bl = uint8_t(regs.bx);
    switch (ah) {
    case SET_MODE: {
        uint8_t wanted = al & 0x7F;
        if (wanted != MODE_TEXT && wanted != MODE_640X480X16)
            break;   // modes this adapter model does not offer are left unset
        mode = wanted;
        display_on = true;
        ++mode_sets;
        if (mode == MODE_640X480X16)
            vga_.set_graphics_mode(!(al & NO_CLEAR));
        else
            vga_.set_text_mode();
        break;
    }
    case PALETTE:
        if (al == SET_ONE_DAC)
            vga_.set_dac(bl, uint8_t(regs.dx >> 8), uint8_t(regs.cx >> 8), uint8_t(regs.cx));
        break;
    case CHARACTER_GENERATOR:
        if (al == FONT_INFORMATION) {
            // BH selects the table; ES:BP points at it, CX = bytes per character, DL = rows - 1.
            uint16_t offset = 0, height = 0;
            if (bh == 0x06) {
                offset = FONT_8X16_OFFSET;
                height = 16;
            } else if (bh == 0x02) {
                offset = FONT_8X14_OFFSET;
                height = 14;
            } else if (bh == 0x03) {
                offset = FONT_8X8_OFFSET;
                height = 8;
            }
            if (height != 0) {
                regs.es = ROM_SEGMENT;
                regs.bp = offset;
                regs.cx = height;
                regs.dx = uint16_t((regs.dx & 0xFF00) | (mode == MODE_640X480X16 ? 480 / 16 - 1 : 24));
            }
        }
        break;
    case ALTERNATE_SELECT:
        if (bl == REFRESH_CONTROL && al <= 1) {
            display_on = al == 0;
            vga_.changes++;
            regs.ax = (regs.ax & 0xFF00) | ALTERNATE_SELECT;   // function supported
        }
        break;
    default:
        break;
    }
}

}  // namespace pc
