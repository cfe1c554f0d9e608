// Graphics library for the 640x480 16-colour page, in the manner of the DOS C compilers'
// libraries. Written once over ports and far memory, so the same code drives a real VGA.
#ifndef PLATFORM_GRAPHICS_H
#define PLATFORM_GRAPHICS_H

#include <stdint.h>

const int16_t _GBORDER = 2;           // _rectangle: outline only
const int16_t _GFILLINTERIOR = 3;     // _rectangle: every pixel
const int16_t _GPSET = 3;             // _putimage: replace the screen's pixels
const int16_t _VRES16COLOR = 0x12;    // 640x480, 16 colours

struct _xycoord {
    int16_t xcoord, ycoord;
};

int16_t _setvideomode(int16_t mode);
int16_t _setcolor(int16_t color);
int16_t _rectangle(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
_xycoord _moveto(int16_t x, int16_t y);
int16_t _lineto(int16_t x, int16_t y);
int32_t _imagesize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void _getimage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, char* image);
void _putimage(int16_t x, int16_t y, char* image, int16_t action);
int16_t _floodfill(int16_t x, int16_t y, int16_t boundary);

// Paints, in `color`, on `rows` lines from the byte of planar video memory at `offset`: the
// pixels that `first_mask` picks in the first byte of a line, every pixel of the `bytes` - 2
// bytes after it, and the pixels that `last_mask` picks in its last byte (with one byte a line,
// only the pixels both masks pick). Through set/reset and the latches, so the other pixels of
// those bytes keep their colour in every plane.
void set_reset_fill(uint16_t offset, uint16_t bytes, uint16_t rows, uint8_t first_mask, uint8_t last_mask,
                    uint8_t color);
// The same for the pixels `mask` picks in the one byte at `offset`: set/reset := colour, enable
// set/reset := all planes, bit mask := mask, the byte read and written back, enable set/reset
// := none, bit mask := all.
void set_reset_pixel(uint16_t offset, uint8_t mask, uint8_t color);

#endif
