/*
 * Emulates an interrupt 33h mouse driver. The front end moves the pointer and records left-button
 * presses, both clamped to limits the program can set. The program then reads and clears them
 * through press-data calls. A visibility counter decides when the cursor shows.
 */
#include "pc/mouse_driver.h"

#include <algorithm>

#include "pc_facts/screen.h"
#include "pc_facts/services.h"

namespace pc {

namespace {
const uint16_t BUTTON_COUNT = 2;
}  // namespace

void MouseDriver::reset()
{
    // Reset restores a hidden cursor, full-screen limits, a centred pointer and no recorded
    // presses.
    visibility_ = -1;
    min_x_ = 0;
    max_x_ = SCREEN_WIDTH - 1;
    min_y_ = 0;
    max_y_ = SCREEN_HEIGHT - 1;
    x_ = SCREEN_WIDTH / 2;
    y_ = SCREEN_HEIGHT / 2;
    presses_ = 0;
    press_x_ = press_y_ = 0;
}

int MouseDriver::clamp_x(int x) const { return std::clamp(x, min_x_, max_x_); }
int MouseDriver::clamp_y(int y) const { return std::clamp(y, min_y_, max_y_); }

void MouseDriver::move_to(int x, int y)
{
    x_ = clamp_x(x);
    y_ = clamp_y(y);
}

void MouseDriver::press_left(int x, int y)
{
    move_to(x, y);
    // The count stops at FFFFh instead of wrapping to 0.
    if (presses_ != 0xFFFF)
        ++presses_;
    // The position saved is the clamped one, not the coordinates passed in.
    press_x_ = x_;
    press_y_ = y_;
}

void MouseDriver::handle(CpuRegisters& regs)
{
    if (!installed)
        return;   // no driver: the interrupt returns what it was given (ax 0 stays 0)
    switch (regs.ax) {
    case MOUSE_RESET:
        reset();
        regs.ax = MOUSE_INSTALLED;
        regs.bx = BUTTON_COUNT;
        break;
    case MOUSE_SHOW_CURSOR:
        // Show never raises the counter above 0, so extra shows do not need matching hides.
        if (visibility_ < 0)
            ++visibility_;
        break;
    case MOUSE_HIDE_CURSOR:
        --visibility_;
        break;
    case MOUSE_PRESS_DATA:
        if (regs.bx == MOUSE_LEFT_BUTTON) {
            regs.ax = 0;      // button status: the emulated press is already released
            regs.bx = presses_;
            regs.cx = static_cast<uint16_t>(press_x_);
            regs.dx = static_cast<uint16_t>(press_y_);
            // Reading the count clears it, so each press is reported once.
            presses_ = 0;
        } else {
            regs.ax = 0;
            regs.bx = regs.cx = regs.dx = 0;
        }
        break;
    case MOUSE_LIMIT_X:
        // The bounds may arrive in either order, and the current position is clamped into the new
        // range at once.
        min_x_ = std::min<int>(regs.cx, regs.dx);
        max_x_ = std::max<int>(regs.cx, regs.dx);
        x_ = clamp_x(x_);
        break;
    case MOUSE_LIMIT_Y:
        min_y_ = std::min<int>(regs.cx, regs.dx);
        max_y_ = std::max<int>(regs.cx, regs.dx);
        y_ = clamp_y(y_);
        break;
    default:
        break;   // functions the program does not use
    }
}

}  // namespace pc
