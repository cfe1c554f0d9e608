// The test pattern: what the owner looks at while the rate is measured.
#ifndef VRATETST_PATTERN_H
#define VRATETST_PATTERN_H

#include <stdint.h>

#include "vratetst/test_mode.h"

// Where the BIOS keeps its 8x16 font (interrupt 10h, 1130h).
struct Font8x16 {
    uint16_t segment, offset;
};
void find_font(Font8x16* font);

// A one-pixel white frame on the outermost pixels, and a grey grid of 8 by 6 cells.
void draw_pattern(TestMode* mode);

// A text line in the BIOS 8x16 font, centred, on a black band: line 0 at the middle of the
// screen, the others below it.
void draw_text_line(TestMode* mode, const Font8x16* font, uint16_t line, const char* text, uint8_t colour);

#endif
