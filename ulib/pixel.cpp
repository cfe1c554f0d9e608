#include "ulib/pixel.h"

#include "pc_facts/screen.h"
#include "platform/binding.h"
#include "platform/graphics.h"

void pixel_address(uint16_t x, uint16_t y, uint16_t* offset, uint8_t* mask)
{
    *offset = uint16_t(y * BYTES_PER_LINE + (x >> 3));
    *mask = uint8_t(0x80 >> (x & 7));
}

void set_pixel(int16_t x, int16_t y, uint8_t colour)
{
    uint16_t offset;
    uint8_t mask;
    pixel_address(uint16_t(x), uint16_t(y), &offset, &mask);
    interrupts_off();
    // All four planes take the colour, for this one pixel only; the latches keep the other seven.
    set_reset_pixel(offset, mask, colour);
    interrupts_on();
}
