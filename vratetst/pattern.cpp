// The test pattern: what the owner looks at while the rate is measured.
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "platform/text.h"
#include "vratetst/vratetst.h"

namespace {
const uint8_t BLACK = 0, GREY = 7, WHITE = 15;
const int16_t COLUMNS = 8, ROWS = 6;   // cells of the grid
const int16_t GLYPH_HEIGHT = 16;

PROGRAM_STATE uint16_t FontSegment, FontOffset;   // the BIOS 8x16 font, 0:0 until asked for
}  // namespace

void FindFont()
{
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_CHARACTER_GENERATOR << 8 | VIDEO_FONT_INFORMATION);
    r.bx = uint16_t(VIDEO_FONT_8X16 << 8);
    Interrupt(INT_VIDEO, r);
    FontSegment = r.es;
    FontOffset = r.bp;
}

void DrawPattern()
{
    const int16_t right = int16_t(ModeWidth - 1), bottom = int16_t(ModeHeight - 1);
    BeginColour(GREY);
    for (int16_t k = 1; k < COLUMNS; ++k)
        for (int16_t y = 1; y < bottom; ++y)
            Pixel(int16_t(ModeWidth * k / COLUMNS), y);
    for (int16_t k = 1; k < ROWS; ++k)
        for (int16_t x = 1; x < right; ++x)
            Pixel(x, int16_t(ModeHeight * k / ROWS));
    EndColour();
    // The frame on the outermost pixels: the owner sees whether the picture fits.
    BeginColour(WHITE);
    for (int16_t x = 0; x <= right; ++x) {
        Pixel(x, 0);
        Pixel(x, bottom);
    }
    for (int16_t y = 1; y < bottom; ++y) {
        Pixel(0, y);
        Pixel(right, y);
    }
    EndColour();
}

void DrawLine(uint16_t line, const char* text, uint8_t colour)
{
    const int16_t width = int16_t(8 * str_len(text));
    const int16_t left = int16_t(ModeWidth / 2 - width / 2);
    const int16_t top = int16_t(ModeHeight / 2 + int16_t(line) * 2 * GLYPH_HEIGHT);
    BeginColour(BLACK);   // a band of black behind the line, over the grid
    for (int16_t y = int16_t(top - 4); y < top + GLYPH_HEIGHT + 4; ++y)
        for (int16_t x = int16_t(left - 8); x < left + width + 8; ++x)
            Pixel(x, y);
    EndColour();
    BeginColour(colour);
    for (int16_t i = 0; text[i] != '\0'; ++i) {
        uint16_t glyph = uint16_t(FontOffset + uint8_t(text[i]) * GLYPH_HEIGHT);
        for (int16_t row = 0; row < GLYPH_HEIGHT; ++row) {
            uint8_t bits = far_read(FontSegment, uint16_t(glyph + row));
            for (int16_t column = 0; bits != 0; ++column, bits = uint8_t(bits << 1))
                if (bits & 0x80)
                    Pixel(int16_t(left + 8 * i + column), int16_t(top + row));
        }
    }
    EndColour();
}
