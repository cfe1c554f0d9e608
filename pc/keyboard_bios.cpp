/*
 * Dispatches interrupt 16h on AH: function 00h blocks in read_key for a character, and 01h reports
 * a waiting key through the zero flag.
 */
#include "pc/keyboard_bios.h"

#include "pc/machine.h"
#include "pc_facts/services.h"

namespace pc {

void KeyboardBios::handle(CpuRegisters& regs)
{
    switch (regs.ax >> 8) {
    case KEYBOARD_READ:
        regs.ax = machine_.read_key();
        break;
    case KEYBOARD_STATUS:
        if (machine_.key_waiting()) {
            // AH becomes 0, and peek leaves the key in the buffer.
            regs.ax = uint8_t(machine_.keyboard.peek());
            regs.flags &= uint16_t(~CPU_ZERO_FLAG);
        } else {
            regs.flags |= CPU_ZERO_FLAG;
        }
        break;
    default:
        break;
    }
}

}  // namespace pc
