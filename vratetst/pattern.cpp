/*
 * Draws what the owner sees in the test mode. find_font asks the video BIOS where its 8x16 font
 * lies, and must run before draw_text_line reads glyphs from it. draw_pattern and draw_text_line
 * go through begin_colour, put_pixel and end_colour in pairs, so each colour's set-up is made
 * before its pixels and undone after.
 */
#include "vratetst/pattern.h"

#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "platform/interrupts.h"
#include "platform/text.h"

namespace {
const int16_t GRID_COLUMNS = 8, GRID_ROWS = 6;   // cells of the grid
const int16_t GLYPH_HEIGHT = 16;
}  // namespace

void find_font(Font8x16* font)
{
    // BH picks the 8x16 font, and the BIOS answers with the font's far address in ES:BP.
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_CHARACTER_GENERATOR << 8 | VIDEO_FONT_INFORMATION);
    r.bx = uint16_t(VIDEO_FONT_8X16 << 8);
    call_interrupt(INT_VIDEO, &r);
    font->segment = r.es;
    font->offset = r.bp;
}

void draw_pattern(TestMode* mode)
{
    // These are indices of the last pixel: 640x480 gives right 639 and bottom 479.
    const int16_t right = int16_t(mode->width - 1), bottom = int16_t(mode->height - 1);
    begin_colour(mode, COLOUR_LIGHT_GREY);
    // The seven inner vertical lines lie at width*k/8 (640 gives 80, 160 … 560). Rows 0 and bottom
    // are skipped because the frame covers them.
    for (int16_t k = 1; k < GRID_COLUMNS; ++k)
        for (int16_t y = 1; y < bottom; ++y)
            put_pixel(mode, int16_t(mode->width * k / GRID_COLUMNS), y);
    // The five inner horizontal lines lie at height*k/6 (480 gives 80, 160 … 400).
    for (int16_t k = 1; k < GRID_ROWS; ++k)
        for (int16_t x = 1; x < right; ++x)
            put_pixel(mode, x, int16_t(mode->height * k / GRID_ROWS));
    end_colour(mode);
    // The frame on the outermost pixels: the owner sees whether the picture fits.
    begin_colour(mode, COLOUR_WHITE);
    // The top and bottom rows run the full width, so the side columns below skip the corners
    // already drawn.
    for (int16_t x = 0; x <= right; ++x) {
        put_pixel(mode, x, 0);
        put_pixel(mode, x, bottom);
    }
    for (int16_t y = 1; y < bottom; ++y) {
        put_pixel(mode, 0, y);
        put_pixel(mode, right, y);
    }
    end_colour(mode);
}

void draw_text_line(TestMode* mode, const Font8x16* font, uint16_t line, const char* text, uint8_t colour)
{
    // Each character is 8 pixels wide: "Hello" gives 40.
    const int16_t width = int16_t(8 * str_len(text));
    // This centres the line: 640/2 - 40/2 = 300.
    const int16_t left = int16_t(mode->width / 2 - width / 2);
    const int16_t top = int16_t(mode->height / 2 + int16_t(line) * 2 * GLYPH_HEIGHT);
    begin_colour(mode, COLOUR_BLACK);   // a band of black behind the line, over the grid
    // The band reaches 4 pixels above and below the glyphs and 8 to each side.
    for (int16_t y = int16_t(top - 4); y < top + GLYPH_HEIGHT + 4; ++y)
        for (int16_t x = int16_t(left - 8); x < left + width + 8; ++x)
            put_pixel(mode, x, y);
    end_colour(mode);
    begin_colour(mode, colour);
    for (int16_t i = 0; text[i] != '\0'; ++i) {
        // A glyph is 16 bytes, one per row, at offset + code*16. The uint8_t cast keeps codes
        // above 127 from going negative.
        uint16_t glyph = uint16_t(font->offset + uint8_t(text[i]) * GLYPH_HEIGHT);
        for (int16_t row = 0; row < GLYPH_HEIGHT; ++row) {
            uint8_t bits = far_read(font->segment, uint16_t(glyph + row));
            // The top bit is the leftmost pixel. The loop ends once no set bits remain, so blank
            // tails of a row cost nothing.
            for (int16_t column = 0; bits != 0; ++column, bits = uint8_t(bits << 1))
                if (bits & 0x80)
                    put_pixel(mode, int16_t(left + 8 * i + column), int16_t(top + row));
        }
    }
    end_colour(mode);
}
