// Text and the check mark, drawn pixel by pixel from bitmap fonts: only set pixels are painted.
#ifndef UTIL_TEXT_H
#define UTIL_TEXT_H

#include <stdint.h>

extern uint16_t char_segment;       // segment of the BIOS font tables
extern uint16_t char_offset;        // 8x16 table, 256 glyphs
extern uint16_t char_8x14_offset;   // 8x14 table, 256 glyphs
extern uint16_t char_8x8_offset;    // 8x8 table, glyphs 0..127

// The program's own 8x16 font: the one glyph it draws, GLYPH_CHECK_MARK, the check mark.
extern const uint8_t filefont[16];

void get_font_offset();
void dsp_chr(int16_t x, int16_t y, int16_t ch, int16_t color, int16_t size, int16_t font);
void dsp_str(int16_t x, int16_t y, const char* str, int16_t color, int16_t size, int16_t font);
// Glyph `ch` of filefont, which holds only the check mark: any other glyph is blank.
void dsp_mark(int16_t x, int16_t y, int16_t ch, int16_t color);
uint8_t peek(uint16_t seg, uint16_t ofs);

#endif
