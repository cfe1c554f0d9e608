#include "pc/video_bios.h"

namespace pc {

namespace {
const uint8_t SET_MODE = 0x00;
const uint8_t ALTERNATE_SELECT = 0x12;
const uint8_t REFRESH_CONTROL = 0x36;   // BL of function 0x12: AL 0 display on, 1 off
}  // namespace

void VideoBios::handle(CpuRegisters& regs)
{
    uint8_t ah = static_cast<uint8_t>(regs.ax >> 8);
    uint8_t al = static_cast<uint8_t>(regs.ax);
    uint8_t bl = static_cast<uint8_t>(regs.bx);
    switch (ah) {
    case SET_MODE:
        mode = al & 0x7F;
        display_on = true;
        ++mode_sets;
        break;
    case ALTERNATE_SELECT:
        if (bl == REFRESH_CONTROL && al <= 1) {
            display_on = al == 0;
            regs.ax = (regs.ax & 0xFF00) | ALTERNATE_SELECT;   // function supported
        }
        break;
    default:
        break;
    }
}

}  // namespace pc
