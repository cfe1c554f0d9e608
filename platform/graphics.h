// Graphics library for the 640x480 16-colour page, in the manner of the DOS C compilers'
// libraries. Written once over ports and far memory, so the same code drives a real VGA.
#ifndef PLATFORM_GRAPHICS_H
#define PLATFORM_GRAPHICS_H

#include <stdint.h>

#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "platform/binding.h"

const int16_t RECTANGLE_BORDER = 2;   // draw_rectangle: outline only
const int16_t RECTANGLE_FILLED = 3;   // draw_rectangle: every pixel
const int16_t PUT_REPLACE = 3;        // put_image: replace the screen's pixels

struct PenPosition {
    int16_t x, y;
};

// Sets a BIOS video mode (VIDEO_MODE_VGA16: 640x480 in 16 colours); the pen goes to (0, 0),
// the colour to white.
void set_video_mode(uint8_t mode);
void set_colour(uint8_t colour);                        // for what is drawn from now on
void draw_rectangle(int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2);   // both corners included
PenPosition move_to(int16_t x, int16_t y);              // returns where the pen was
void line_to(int16_t x, int16_t y);                     // both ends painted; the pen stays at (x, y)
// Saving and restoring a rectangle: the bytes an image of it takes, the image, and the image
// put back with its top-left corner at (x, y).
int32_t image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, char* image);
void put_image(int16_t x, int16_t y, char* image, int16_t action);
// Fills, in the current colour, the area around (x, y) bounded by the colour `boundary`.
void flood_fill(int16_t x, int16_t y, uint8_t boundary);

// --- planar video memory through set/reset and the latches ---
// Writes through set/reset change only the pixels the bit mask picks, in every plane; the
// latches, loaded by reading the byte first, keep the others.

// From here on every plane takes `colour`; until set_reset_off, which puts the graphics
// controller back as the mode set leaves it (set/reset off, bit mask 0xFF).
void set_reset_on(uint8_t colour);
void set_reset_off();

// A run of bytes with changing bit masks, e.g. the rows of a glyph: set_reset_on, then
// begin_masks (the graphics controller's index stays on the bit mask), then masked_byte for
// each byte; set_reset_off ends it. Nothing else may reach the graphics controller between.
__attribute__((always_inline)) inline void begin_masks(uint8_t& mask)
{
    port_out(GC_INDEX, GC_BIT_MASK);
    port_out(GC_DATA, 0xFF);
    mask = 0xFF;
}

// The pixels `mask` picks in the byte at `offset` and in the `lines` - 1 bytes below it;
// `current` is the bit mask as it stands.
__attribute__((always_inline)) inline void masked_column(uint16_t offset, uint8_t mask, uint16_t lines,
                                                         uint8_t& current)
{
    if (mask != current) {
        port_out(GC_DATA, mask);
        current = mask;
    }
    far_rewrite(VGA_SEGMENT, offset, lines, BYTES_PER_LINE);   // the read loads the latches
}

// Paints, in `colour`, on `rows` lines from the byte of planar video memory at `offset`: the
// pixels that `first_mask` picks in the first byte of a line, every pixel of the `bytes` - 2
// bytes after it, and the pixels that `last_mask` picks in its last byte (with one byte a line,
// only the pixels both masks pick).
void set_reset_fill(uint16_t offset, uint16_t bytes, uint16_t rows, uint8_t first_mask, uint8_t last_mask,
                    uint8_t colour);
// The same for the pixels `mask` picks in the one byte at `offset`: set/reset := colour, enable
// set/reset := all planes, bit mask := mask, the byte read and written back, enable set/reset
// := none, bit mask := all.
void set_reset_pixel(uint16_t offset, uint8_t mask, uint8_t colour);

#endif
