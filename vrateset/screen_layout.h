// Drawing VRATESET's selection screen: the page, its buttons and their marks.
#ifndef VRATESET_SCREEN_LAYOUT_H
#define VRATESET_SCREEN_LAYOUT_H

#include <stdint.h>

#include "vrateset/selection_screen.h"

// The 640x480 16-colour page with the display switched off while it is drawn (the event loop
// switches it on), and the BIOS fonts found.
void open_screen(SelectionScreen* screen);
// Everything but the current rates' marks; every button raised, or crossed out where the
// family does not offer the rate.
void draw_screen(SelectionScreen* screen);
// The current rate of each column pressed with a check mark (a rate the column does not offer
// gives way to its first offered one, which becomes the column's rate); the fixed marks of
// 1152x864 and 1600x1200.
void mark_current_rates(SelectionScreen* screen);

// A button whose face runs from (x1, y1) to (x1 + xsize, y1 + ysize): raised (a white and a
// dark grey bevel) or pressed (a dark grey line along the top and down the left).
void draw_raised_button(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize);
void draw_pressed_button(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize);
// Grid button (column, row) pressed, with a check mark.
void press_grid_button(const SelectionScreen* screen, uint16_t column, uint16_t row);
void draw_exit_button(const SelectionScreen* screen, bool pressed);
void draw_small_text(const SelectionScreen* screen, int16_t x, int16_t y, const char* text);

#endif
