// The graphics library on planar VGA memory. Every routine leaves the hardware as the mode
// set leaves it: write mode 0, replace, all planes enabled, set/reset off, bit mask 0xFF.
#include "platform/graphics.h"

#include "platform/interrupts.h"
#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "platform/port_io.h"

namespace {

const uint8_t ALL_PLANES = 0x0F;

PROGRAM_STATE uint8_t current_colour = COLOUR_WHITE;
PROGRAM_STATE PenPosition pen = {0, 0};

inline int16_t min16(int16_t a, int16_t b) { return a < b ? a : b; }
inline int16_t max16(int16_t a, int16_t b) { return a > b ? a : b; }

// Paints the block of pixels x1..x2 on lines y1..y2 in the current colour, clipped to the page.
void clipped_block(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    x1 = max16(x1, 0);
    y1 = max16(y1, 0);
    x2 = min16(x2, SCREEN_WIDTH - 1);
    y2 = min16(y2, SCREEN_HEIGHT - 1);
    if (x1 > x2 || y1 > y2)
        return;
    set_reset_fill(uint16_t(y1 * BYTES_PER_LINE + x1 / 8), uint16_t(x2 / 8 - x1 / 8 + 1), uint16_t(y2 - y1 + 1),
                   uint8_t(0xFF >> (x1 % 8)), uint8_t(0xFF << (7 - x2 % 8)), uint8_t(current_colour));
}

uint8_t read_pixel(int16_t x, int16_t y)
{
    uint16_t offset = uint16_t(y * BYTES_PER_LINE + x / 8);
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    uint8_t colour = 0;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        indexed_write(GC_INDEX, GC_READ_MAP, plane);
        if (far_read(VGA_SEGMENT, offset) & bit)
            colour |= uint8_t(1 << plane);
    }
    indexed_write(GC_INDEX, GC_READ_MAP, 0);
    return colour;
}

uint16_t image_row_bytes(int16_t width)
{
    return uint16_t((width + 7) / 8);
}

}  // namespace

// One byte through the bit mask as it stands: the read loads the latches, which keep the
// pixels the mask leaves out.
__attribute__((always_inline)) static inline void latched_byte(uint16_t offset)
{
    far_write(VGA_SEGMENT, offset, far_read(VGA_SEGMENT, offset));
}

void set_reset_on(uint8_t colour)
{
    // Every plane takes the set/reset colour from here on; the bit mask picks the pixels of a byte.
    indexed_write(GC_INDEX, GC_SET_RESET, colour);
    indexed_write(GC_INDEX, GC_ENABLE_SET_RESET, ALL_PLANES);
}

void set_reset_off()
{
    // Back to the state the mode set leaves: set/reset off, every pixel of a byte written.
    indexed_write(GC_INDEX, GC_ENABLE_SET_RESET, 0x00);
    indexed_write(GC_INDEX, GC_BIT_MASK, 0xFF);
}

void set_reset_pixel(uint16_t offset, uint8_t mask, uint8_t colour)
{
    set_reset_on(colour);
    indexed_write(GC_INDEX, GC_BIT_MASK, mask);
    latched_byte(offset);
    set_reset_off();
}

// The pixels `mask` picks in the byte at `offset` of `rows` lines from there.
static void latched_column(uint16_t offset, uint16_t rows, uint8_t mask)
{
    indexed_write(GC_INDEX, GC_BIT_MASK, mask);
    far_rewrite(VGA_SEGMENT, offset, rows, BYTES_PER_LINE);
}

void set_reset_fill(uint16_t offset, uint16_t bytes, uint16_t rows, uint8_t first_mask, uint8_t last_mask, uint8_t colour)
{
    // Column by column, so that the bit mask is programmed a few times a block, not a line.
    set_reset_on(colour);
    if (bytes == 1) {   // a column: the same pixels of one byte on every line
        latched_column(offset, rows, uint8_t(first_mask & last_mask));
    } else {
        // Edges with every pixel picked are whole bytes like those between them.
        uint16_t first = first_mask == 0xFF ? offset : uint16_t(offset + 1);
        uint16_t end = last_mask == 0xFF ? uint16_t(offset + bytes) : uint16_t(offset + bytes - 1);
        if (first != offset)
            latched_column(offset, rows, first_mask);
        if (end != offset + bytes)
            latched_column(end, rows, last_mask);
        if (end > first) {
            // Whole bytes: every pixel takes the colour, so no latch is needed and any value will do.
            indexed_write(GC_INDEX, GC_BIT_MASK, 0xFF);
            for (uint16_t at = first; rows != 0; --rows, at = uint16_t(at + BYTES_PER_LINE))
                far_fill(VGA_SEGMENT, at, 0, uint16_t(end - first));
        }
    }
    set_reset_off();
}

void set_video_mode(uint8_t mode)
{
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_SET_MODE << 8 | mode);
    call_interrupt(INT_VIDEO, &r);
    current_colour = COLOUR_WHITE;
    pen.x = pen.y = 0;
}

void set_colour(uint8_t colour)
{
    current_colour = uint8_t(colour & 0x0F);
}

void draw_rectangle(int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    int16_t left = min16(x1, x2), right = max16(x1, x2), top = min16(y1, y2), bottom = max16(y1, y2);
    if (style == RECTANGLE_FILLED) {
        clipped_block(left, top, right, bottom);
    } else {
        clipped_block(left, top, right, top);
        clipped_block(left, bottom, right, bottom);
        clipped_block(left, int16_t(top + 1), left, int16_t(bottom - 1));
        clipped_block(right, int16_t(top + 1), right, int16_t(bottom - 1));
    }
}

PenPosition move_to(int16_t x, int16_t y)
{
    PenPosition previous = pen;
    pen.x = x;
    pen.y = y;
    return previous;
}

void line_to(int16_t x, int16_t y)
{
    int16_t x0 = pen.x, y0 = pen.y;
    pen.x = x;
    pen.y = y;
    if (y == y0 || x == x0) {   // horizontal or vertical: one block
        clipped_block(min16(x0, x), min16(y0, y), max16(x0, x), max16(y0, y));
        return;
    }
    // Bresenham from the pen to (x, y), both ends painted.
    int16_t dx = int16_t(x > x0 ? x - x0 : x0 - x), dy = int16_t(y > y0 ? y - y0 : y0 - y);
    int16_t step_x = x > x0 ? 1 : -1, step_y = y > y0 ? 1 : -1;
    int16_t error = int16_t(dx - dy);
    while (true) {
        clipped_block(x0, y0, x0, y0);
        if (x0 == x && y0 == y)
            break;
        int16_t twice = int16_t(2 * error);
        if (twice > -dy) {
            error = int16_t(error - dy);
            x0 = int16_t(x0 + step_x);
        }
        if (twice < dx) {
            error = int16_t(error + dx);
            y0 = int16_t(y0 + step_y);
        }
    }
}

// Image layout: width and height (16 bits each), then for every line the four planes' bits,
// ceil(width / 8) bytes a plane, the leftmost pixel in bit 7 of the first byte.
int32_t image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    int16_t width = int16_t(max16(x1, x2) - min16(x1, x2) + 1);
    int16_t height = int16_t(max16(y1, y2) - min16(y1, y2) + 1);
    return 4 + int32_t(image_row_bytes(width)) * 4 * height;
}

void get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, char* image)
{
    int16_t left = min16(x1, x2), top = min16(y1, y2);
    int16_t width = int16_t(max16(x1, x2) - left + 1), height = int16_t(max16(y1, y2) - top + 1);
    uint8_t* out = reinterpret_cast<uint8_t*>(image);
    out[0] = uint8_t(width);
    out[1] = uint8_t(width >> 8);
    out[2] = uint8_t(height);
    out[3] = uint8_t(height >> 8);
    out += 4;
    uint16_t row_bytes = image_row_bytes(width);
    for (int16_t row = 0; row < height; ++row) {
        uint16_t line = uint16_t((top + row) * BYTES_PER_LINE);
        for (uint8_t plane = 0; plane < 4; ++plane) {
            indexed_write(GC_INDEX, GC_READ_MAP, plane);
            for (uint16_t i = 0; i < row_bytes; ++i)
                out[i] = 0;
            for (int16_t col = 0; col < width; ++col) {
                int16_t x = int16_t(left + col);
                if (far_read(VGA_SEGMENT, uint16_t(line + x / 8)) & (0x80 >> (x % 8)))
                    out[col / 8] |= uint8_t(0x80 >> (col % 8));
            }
            out += row_bytes;
        }
    }
    indexed_write(GC_INDEX, GC_READ_MAP, 0);
}

void put_image(int16_t x, int16_t y, char* image, int16_t action)
{
    if (action != PUT_REPLACE)
        return;   // the only action this library offers
    const uint8_t* in = reinterpret_cast<const uint8_t*>(image);
    int16_t width = int16_t(in[0] | (in[1] << 8)), height = int16_t(in[2] | (in[3] << 8));
    in += 4;
    uint16_t row_bytes = image_row_bytes(width);
    for (int16_t row = 0; row < height; ++row, in += 4 * row_bytes) {
        uint16_t line = uint16_t((y + row) * BYTES_PER_LINE);
        for (uint8_t plane = 0; plane < 4; ++plane) {
            // One plane at a time: the map mask picks it, the bit mask the pixels of a byte.
            indexed_write(SEQ_INDEX, SEQ_MAP_MASK, uint8_t(1 << plane));
            const uint8_t* bits = in + plane * row_bytes;
            for (int16_t byte = int16_t(x / 8); byte <= (x + width - 1) / 8; ++byte) {
                uint8_t mask = 0, data = 0;
                for (int16_t px = 0; px < 8; ++px) {
                    int16_t col = int16_t(byte * 8 + px - x);
                    if (col < 0 || col >= width)
                        continue;
                    mask |= uint8_t(0x80 >> px);
                    if (bits[col / 8] & (0x80 >> (col % 8)))
                        data |= uint8_t(0x80 >> px);
                }
                indexed_write(GC_INDEX, GC_BIT_MASK, mask);
                uint16_t offset = uint16_t(line + byte);
                far_read(VGA_SEGMENT, offset);   // load the latches: pixels outside the mask stay
                far_write(VGA_SEGMENT, offset, data);
            }
        }
    }
    indexed_write(SEQ_INDEX, SEQ_MAP_MASK, ALL_PLANES);
    indexed_write(GC_INDEX, GC_BIT_MASK, 0xFF);
}

// Whether pixel (x, y) is on the page and neither of the two colours.
static bool fillable(int16_t x, int16_t y, uint8_t border, uint8_t fill)
{
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
        return false;
    uint8_t c = read_pixel(x, y);
    return c != border && c != fill;
}

void flood_fill(int16_t x, int16_t y, uint8_t boundary)
{
    // Fills, in the current colour, the area around (x, y) up to pixels of the boundary
    // colour; a seed on the boundary colour fills nothing. A run of fillable pixels is filled
    // whole, and the runs above and below it wait as seeds on a fixed stack.
    const uint8_t border = uint8_t(boundary & 0x0F), fill = uint8_t(current_colour);
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT || read_pixel(x, y) == border)
        return;
    struct Seed {
        int16_t x, y;
    };
    const int16_t STACK_SIZE = 512;
    Seed stack[STACK_SIZE];
    int16_t depth = 0;
    stack[depth++] = {x, y};
    while (depth > 0) {
        Seed s = stack[--depth];
        if (!fillable(s.x, s.y, border, fill))
            continue;
        int16_t left = s.x, right = s.x;
        while (fillable(int16_t(left - 1), s.y, border, fill))
            --left;
        while (fillable(int16_t(right + 1), s.y, border, fill))
            ++right;
        clipped_block(left, s.y, right, s.y);
        for (int16_t ny = int16_t(s.y - 1); ny <= s.y + 1; ny = int16_t(ny + 2)) {
            bool in_run = false;   // a seed for each run of fillable pixels
            for (int16_t nx = left; nx <= right; ++nx) {
                bool here = fillable(nx, ny, border, fill);
                if (here && !in_run && depth < STACK_SIZE)
                    stack[depth++] = {nx, ny};
                in_run = here;
            }
        }
    }
}
