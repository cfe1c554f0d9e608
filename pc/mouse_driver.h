// Mouse driver (interrupt 0x33): reset, show/hide with the driver's counter, left-button
// press data, cursor limits.
#pragma once

#include <cstdint>

#include "pc_facts/cpu.h"
#include "pc_facts/screen.h"

namespace pc {

class MouseDriver {
public:
    bool installed = true;

    // From the front end: the pointer moved, the left button went down.
    void move_to(int x, int y);
    void press_left(int x, int y);

    void handle(CpuRegisters& regs);   // interrupt 0x33

    bool cursor_shown() const { return visibility_ >= 0; }
    int x() const { return x_; }
    int y() const { return y_; }
    int visibility() const { return visibility_; }
    uint16_t pending_presses() const { return presses_; }

private:
    int visibility_ = -1;    // the cursor shows while this is 0; hide lowers it, show raises it to 0 at most
    int x_ = 320, y_ = 240;
    int min_x_ = 0, max_x_ = SCREEN_WIDTH - 1, min_y_ = 0, max_y_ = SCREEN_HEIGHT - 1;
    uint16_t presses_ = 0;
    int press_x_ = 0, press_y_ = 0;

    void reset();
    int clamp_x(int x) const;
    int clamp_y(int y) const;
};

}  // namespace pc
