#include "util/text.h"

#include "platform/binding.h"
#include "pc_facts/screen.h"
#include "platform/graphics.h"
#include "pc_facts/services.h"
#include "platform/interrupts.h"
#include "ulib/pixel.h"

// The offset of the font table `font` (VIDEO_FONT_8X16 ...) in the BIOS's font segment.
static uint16_t font_offset(uint8_t font, uint16_t* segment)
{
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_CHARACTER_GENERATOR << 8 | VIDEO_FONT_INFORMATION);
    r.bx = uint16_t(font << 8);
    call_interrupt(INT_VIDEO, &r);   // ES:BP: the table
    *segment = r.es;
    return r.bp;
}

void find_bios_fonts(BiosFonts* fonts)
{
    uint16_t segment;
    fonts->offset_8x16 = font_offset(VIDEO_FONT_8X16, &fonts->segment);
    fonts->offset_8x14 = font_offset(VIDEO_FONT_8X14, &segment);
    fonts->offset_8x8 = font_offset(VIDEO_FONT_8X8, &segment);   // characters 0..127
}

// The table of the BIOS font `font_height` high.
static uint16_t table_of(const BiosFonts* fonts, int16_t font_height)
{
    return font_height == 16 ? fonts->offset_8x16 : (font_height == 14 ? fonts->offset_8x14 : fonts->offset_8x8);
}

// A glyph row of eight pixels, each `width` pixels wide (1 or 2), as a bit string from bit 31.
static uint32_t row_bits(uint8_t bits, int16_t width)
{
    if (width == 1)
        return uint32_t(bits) << 24;
    static const uint8_t DOUBLED[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                        0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};
    return uint32_t(DOUBLED[bits >> 4]) << 24 | uint32_t(DOUBLED[bits & 0x0F]) << 16;
}

// Every set pixel of the glyph rows `rows` (`height` of them, each drawn `repeat` times), as
// set_pixel would set them one by one; but a row goes into video memory a byte at a time
// through the bit mask. Set/reset stands programmed for the glyph's colour (begin_glyphs).
static void glyph_rows(int16_t x, int16_t y, uint16_t segment, uint16_t rows, int16_t height, int16_t width,
                       int16_t repeat, uint8_t& mask)
{
    uint16_t line = uint16_t(uint16_t(y) * BYTES_PER_LINE + uint16_t(x) / 8);
    uint8_t shift = uint8_t(uint16_t(x) % 8);
    for (int16_t i = 0; i < height; ++i, line = uint16_t(line + uint16_t(repeat) * BYTES_PER_LINE)) {
        uint32_t bits = row_bits(far_read(segment, uint16_t(rows + i)), width) >> shift;
        // Byte by byte, each on the `repeat` lines the row covers.
        for (uint16_t offset = line; bits != 0; bits <<= 8, offset = uint16_t(offset + 1))
            if (uint8_t(bits >> 24) != 0)
                masked_column(offset, uint8_t(bits >> 24), uint16_t(repeat), mask);
    }
}

// Glyphs in `colour` from here on, until end_glyphs: interrupts stay off meanwhile, so that
// nothing else reaches the graphics controller.
static void begin_glyphs(uint8_t colour, uint8_t& mask)
{
    interrupts_off();
    set_reset_on(colour);
    begin_masks(mask);
}

static void end_glyphs()
{
    set_reset_off();
    interrupts_on();
}

// One glyph of a BIOS font at scale 1 or 2, within begin_glyphs and end_glyphs.
static void fast_glyph(const BiosFonts* fonts, int16_t x, int16_t y, uint8_t glyph, int16_t scale,
                       int16_t font_height, uint8_t& mask)
{
    uint16_t rows = uint16_t(uint16_t(font_height) * glyph + table_of(fonts, font_height));
    glyph_rows(x, y, fonts->segment, rows, font_height, scale > 0 ? scale : 1, scale > 0 ? scale : 2, mask);
}

void draw_glyph(const BiosFonts* fonts, int16_t x, int16_t y, uint8_t glyph, uint8_t colour, int16_t scale,
                int16_t font_height)
{
    if (scale <= 2) {
        uint8_t mask;
        begin_glyphs(colour, mask);
        fast_glyph(fonts, x, y, glyph, scale, font_height, mask);
        end_glyphs();
        return;
    }
    uint16_t rows = uint16_t(uint16_t(font_height) * glyph + table_of(fonts, font_height));
    int16_t line = y;
    for (int16_t i = 0; i < font_height; ++i) {
        for (int16_t repeat = 0; repeat < scale; ++repeat, ++line) {
            uint8_t bits = far_read(fonts->segment, uint16_t(rows + i));
            // Bit 7 first; the loop ends with the row's last set pixel.
            for (int16_t left = x; bits != 0; bits = uint8_t(bits << 1), left = int16_t(left + scale)) {
                if (!(bits & 0x80))
                    continue;
                for (int16_t k = 0; k < scale; ++k)
                    set_pixel(int16_t(left + k), line, colour);
            }
        }
    }
}

void draw_text(const BiosFonts* fonts, int16_t x, int16_t y, const char* text, uint8_t colour, int16_t scale,
               int16_t font_height)
{
    int16_t advance = int16_t(8 * (scale > 0 ? scale : 1));
    if (scale > 2) {
        for (; *text != '\0'; ++text, x = int16_t(x + advance))
            draw_glyph(fonts, x, y, uint8_t(*text), colour, scale, font_height);
        return;
    }
    uint8_t mask;
    begin_glyphs(colour, mask);
    for (; *text != '\0'; ++text, x = int16_t(x + advance))
        fast_glyph(fonts, x, y, uint8_t(*text), scale, font_height, mask);
    end_glyphs();
}

const uint8_t CHECK_MARK_GLYPH[16] = {0x00, 0x0F, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0xEC,
                                      0x6C, 0x6C, 0x3C, 0x1C, 0x00, 0x00, 0x00, 0x00};

void draw_check_mark(int16_t x, int16_t y, uint8_t colour)
{
    FarPtr glyph = far_pointer(CHECK_MARK_GLYPH, sizeof CHECK_MARK_GLYPH);
    uint8_t mask;
    begin_glyphs(colour, mask);
    glyph_rows(x, y, glyph.segment, glyph.offset, 16, 1, 1, mask);
    end_glyphs();
}
