#include "util/text.h"

#include "platform/binding.h"
#include "pc_facts/screen.h"
#include "platform/graphics.h"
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

// A glyph row of eight pixels, each `w` pixels wide (w = 1 or 2), as a bit string from bit 31.
static uint32_t RowBits(uint8_t bits, int16_t w)
{
    if (w == 1)
        return uint32_t(bits) << 24;
    static const uint8_t DOUBLED[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                        0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};
    return uint32_t(DOUBLED[bits >> 4]) << 24 | uint32_t(DOUBLED[bits & 0x0F]) << 16;
}

// Every set pixel of the glyph rows `rows` (`height` of them, each drawn `repeat` times), as
// _Write_Dot would set them one by one; but a row goes into video memory a byte at a time
// through the bit mask. Set/reset stands programmed for the glyph's colour (GlyphsBegin).
static void GlyphRows(int16_t x, int16_t y, uint16_t segment, uint16_t rows, int16_t height, int16_t w,
                      int16_t repeat, uint8_t& mask)
{
    uint16_t line = uint16_t(uint16_t(y) * BYTES_PER_LINE + uint16_t(x) / 8);
    uint8_t shift = uint8_t(uint16_t(x) % 8);
    for (int16_t i = 0; i < height; ++i, line = uint16_t(line + uint16_t(repeat) * BYTES_PER_LINE)) {
        uint32_t bits = RowBits(peek(segment, uint16_t(rows + i)), w) >> shift;
        // Byte by byte, each on the `repeat` lines the row covers.
        for (uint16_t offset = line; bits != 0; bits <<= 8, offset = uint16_t(offset + 1))
            if (uint8_t(bits >> 24) != 0)
                masked_column(offset, uint8_t(bits >> 24), uint16_t(repeat), mask);
    }
}

// Glyphs in `color` from here on, until GlyphsEnd: interrupts stay off meanwhile, so that
// nothing else reaches the graphics controller.
static void GlyphsBegin(int16_t color, uint8_t& mask)
{
    interrupts_off();
    set_reset_on(uint8_t(color));
    begin_masks(mask);
}

static void GlyphsEnd()
{
    set_reset_off();
    interrupts_on();
}

// One glyph of a BIOS font at scale 1 or 2, within GlyphsBegin and GlyphsEnd.
static void FastChar(int16_t x, int16_t y, int16_t ch, int16_t size, int16_t font, uint8_t& mask)
{
    uint16_t table = font == 16 ? char_offset : (font == 14 ? char_8x14_offset : char_8x8_offset);
    uint16_t g = uint16_t(uint16_t(font) * uint16_t(ch) + table);
    GlyphRows(x, y, char_segment, g, font, size > 0 ? size : 1, size > 0 ? size : 2, mask);
}

void dsp_chr(int16_t x, int16_t y, int16_t ch, int16_t color, int16_t size, int16_t font)
{
    if (size <= 2) {
        uint8_t mask;
        GlyphsBegin(color, mask);
        FastChar(x, y, ch, size, font, mask);
        GlyphsEnd();
        return;
    }
    uint16_t table = font == 16 ? char_offset : (font == 14 ? char_8x14_offset : char_8x8_offset);
    uint16_t g = uint16_t(uint16_t(font) * uint16_t(ch) + table);
    int16_t line = y;
    for (int16_t i = 0; i < font; ++i) {
        for (int16_t repeat = 0; repeat < size; ++repeat, ++line) {
            uint8_t bits = peek(char_segment, uint16_t(g + i));
            // Bit 7 first; the loop ends with the row's last set pixel.
            for (int16_t left = x; bits != 0; bits = uint8_t(bits << 1), left = int16_t(left + size)) {
                if (!(bits & 0x80))
                    continue;
                for (int16_t k = 0; k < size; ++k)
                    _Write_Dot(int16_t(left + k), line, color);
            }
        }
    }
}

void dsp_str(int16_t x, int16_t y, const char* str, int16_t color, int16_t size, int16_t font)
{
    int16_t advance = int16_t(8 * (size > 0 ? size : 1));
    if (size > 2) {
        for (; *str != '\0'; ++str, x = int16_t(x + advance))
            dsp_chr(x, y, uint8_t(*str), color, size, font);
        return;
    }
    uint8_t mask;
    GlyphsBegin(color, mask);
    for (; *str != '\0'; ++str, x = int16_t(x + advance))
        FastChar(x, y, uint8_t(*str), size, font, mask);
    GlyphsEnd();
}

const uint8_t filefont[16] = {0x00, 0x0F, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0xEC,
                              0x6C, 0x6C, 0x3C, 0x1C, 0x00, 0x00, 0x00, 0x00};

void dsp_mark(int16_t x, int16_t y, int16_t ch, int16_t color)
{
    if (uint8_t(ch) != GLYPH_CHECK_MARK)
        return;
    FarPtr glyph = far_pointer(filefont, sizeof filefont);
    uint8_t mask;
    GlyphsBegin(color, mask);
    GlyphRows(x, y, glyph.segment, glyph.offset, 16, 1, 1, mask);
    GlyphsEnd();
}
