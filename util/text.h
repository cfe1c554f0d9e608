// Text and the check mark, drawn from bitmap fonts on the planar 640x480 page: only a glyph's
// set pixels are painted, each `scale` pixels wide and its rows `scale` lines high.
#ifndef UTIL_TEXT_H
#define UTIL_TEXT_H

#include <stdint.h>

// Where the video BIOS keeps its fonts (interrupt 10h, 1130h): one segment, a table each.
struct BiosFonts {
    uint16_t segment;
    uint16_t offset_8x16;   // 256 glyphs
    uint16_t offset_8x14;   // 256 glyphs
    uint16_t offset_8x8;    // glyphs 0 to 127
};
void find_bios_fonts(BiosFonts* fonts);

// One glyph of the BIOS font `font_height` (8, 14 or 16) with its cell's top-left pixel at
// (x, y); a string is its glyphs side by side, 8 x `scale` pixels apart.
void draw_glyph(const BiosFonts* fonts, int16_t x, int16_t y, uint8_t glyph, uint8_t colour, int16_t scale,
                int16_t font_height);
void draw_text(const BiosFonts* fonts, int16_t x, int16_t y, const char* text, uint8_t colour, int16_t scale,
               int16_t font_height);

// The program's own 8x16 font holds one glyph: the check mark (code page 437's 251), 34 pixels.
extern const uint8_t CHECK_MARK_GLYPH[16];
void draw_check_mark(int16_t x, int16_t y, uint8_t colour);

#endif
