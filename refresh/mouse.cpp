/*
 * Each driver call goes through one helper that zeroes a register set, puts the function in AX and
 * arguments in BX, CX and DX, raises INT_MOUSE and returns the registers for the caller to read.
 */
#include "refresh/mouse.h"

#include "pc_facts/services.h"
#include "platform/interrupts.h"

namespace {

CpuRegisters mouse_call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    CpuRegisters r = {};
    r.ax = function;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    call_interrupt(INT_MOUSE, &r);
    return r;
}

}  // namespace

bool mouse_reset()
{
    return mouse_call(MOUSE_RESET).ax != 0;
}

void mouse_show()
{
    mouse_call(MOUSE_SHOW_CURSOR);
}

void mouse_hide()
{
    mouse_call(MOUSE_HIDE_CURSOR);
}

void mouse_limits(uint16_t max_x, uint16_t max_y)
{
    mouse_call(MOUSE_LIMIT_X, 0, 0, max_x);
    mouse_call(MOUSE_LIMIT_Y, 0, 0, max_y);
}

MousePresses mouse_left_presses()
{
    // BX picks the left button; the driver answers with the count in BX and the position in CX and
    // DX.
    CpuRegisters r = mouse_call(MOUSE_PRESS_DATA, MOUSE_LEFT_BUTTON);
    MousePresses presses = {r.bx, r.cx, r.dx};
    return presses;
}
