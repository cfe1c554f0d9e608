#include "util/text.h"

#include "platform/binding.h"
#include "pc_facts/services.h"
#include "ulib/pixel.h"

PROGRAM_STATE uint16_t char_segment;
PROGRAM_STATE uint16_t char_offset;
PROGRAM_STATE uint16_t char_8x14_offset;
PROGRAM_STATE uint16_t char_8x8_offset;

PROGRAM_STATE static uint16_t regs[INT10_WORDS];

// Video BIOS font information: ES:BP of the font table that BH selects.
static void FontQuery(uint8_t font)
{
    for (uint16_t i = 0; i < INT10_WORDS; ++i)
        regs[i] = 0;
    regs[INT10_AX] = uint16_t(VIDEO_CHARACTER_GENERATOR << 8 | VIDEO_FONT_INFORMATION);
    regs[INT10_BX] = uint16_t(font << 8);
    regs[INT10_FLAGS] = _PSW();
    _INT10(regs);
}

void get_font_offset()
{
    FontQuery(VIDEO_FONT_8X16);
    char_offset = regs[INT10_BP];
    char_segment = regs[INT10_ES];
    FontQuery(VIDEO_FONT_8X14);
    char_8x14_offset = regs[INT10_BP];
    FontQuery(VIDEO_FONT_8X8);   // characters 0..127
    char_8x8_offset = regs[INT10_BP];
}

uint8_t peek(uint16_t seg, uint16_t ofs)
{
    return far_read(seg, ofs);
}

void dsp_chr(int16_t x, int16_t y, int16_t ch, int16_t color, int16_t size, int16_t font)
{
    // A scale below 1 draws one-pixel-wide glyph pixels with every row twice.
    int16_t w = size > 0 ? size : 1;
    int16_t r = size > 0 ? size : 2;
    uint16_t table = font == 16 ? char_offset : (font == 14 ? char_8x14_offset : char_8x8_offset);
    uint16_t g = uint16_t(uint16_t(font) * uint16_t(ch) + table);
    int16_t line = y;
    for (int16_t i = 0; i < font; ++i) {
        for (int16_t repeat = 0; repeat < r; ++repeat, ++line) {
            uint8_t bits = peek(char_segment, uint16_t(g + i));
            // Bit 7 first; the loop ends with the row's last set pixel.
            for (int16_t left = x; bits != 0; bits = uint8_t(bits << 1), left = int16_t(left + w)) {
                if (!(bits & 0x80))
                    continue;
                for (int16_t k = 0; k < w; ++k)
                    _Write_Dot(int16_t(left + k), line, color);
            }
        }
    }
}

void dsp_str(int16_t x, int16_t y, const char* str, int16_t color, int16_t size, int16_t font)
{
    int16_t advance = int16_t(8 * (size > 0 ? size : 1));
    for (; *str != '\0'; ++str, x = int16_t(x + advance))
        dsp_chr(x, y, uint8_t(*str), color, size, font);
}

void dsp_mark(int16_t x, int16_t y, int16_t ch, int16_t color)
{
    for (int16_t r = 0; r < 16; ++r)
        for (int16_t c = 0; c < 8; ++c)
            if (filefont[uint8_t(ch) * 16 + r] & (0x80 >> c))
                _Write_Dot(int16_t(x + c), int16_t(y + r), color);
}
