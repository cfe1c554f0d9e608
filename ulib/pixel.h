// Single pixels on the planar 640x480 page, written through the graphics controller.
#ifndef ULIB_PIXEL_H
#define ULIB_PIXEL_H

#include <stdint.h>

// Sets pixel (x, y) to `colour` (its low four bits) and leaves every other pixel as it was.
void set_pixel(int16_t x, int16_t y, uint8_t colour);
// The byte of video memory that holds pixel (x, y), and the pixel's bit in it.
void pixel_address(uint16_t x, uint16_t y, uint16_t* offset, uint8_t* mask);

#endif
