// The mouse driver (interrupt 33h), the functions the programs call.
#ifndef REFRESH_MOUSE_H
#define REFRESH_MOUSE_H

#include <stdint.h>

// Resets the driver: false when none is installed.
bool mouse_reset();
void mouse_show();
void mouse_hide();
// The cursor's range, in pixels.
void mouse_limits(uint16_t max_x, uint16_t max_y);

struct MousePresses {
    uint16_t count;   // presses since the last time this was asked; 0: none
    uint16_t x, y;    // where the last of them was
};
MousePresses mouse_left_presses();

#endif
