// VRATESET's selection screen: the state it keeps, and where its parts stand on the 640x480
// page. One column for each resolution, one row for each rate index; the current rate of a
// column is a pressed button with a check mark, a rate the family does not offer a pressed one
// with an X.
#ifndef VRATESET_SELECTION_SCREEN_H
#define VRATESET_SELECTION_SCREEN_H

#include <stdint.h>

#include "pc_facts/screen.h"
#include "refresh/refresh_state.h"
#include "util/text.h"

const uint16_t BUTTON_RAISED = 0;       // offered, not chosen
const uint16_t BUTTON_SELECTED = 1;     // the column's rate
const uint16_t BUTTON_NOT_OFFERED = 2;  // crossed out; never changes

struct SelectionScreen {
    RefreshState* refresh;                    // its rate of each resolution is what a click chooses
    BiosFonts fonts;
    uint16_t button[Q7_RATES][COLUMNS];       // [row][column]: BUTTON_RAISED, _SELECTED or _NOT_OFFERED
};

// A grid button's face is BUTTON_SIZE + 1 pixels square, its top-left corner at
// (grid_x(column), grid_y(row)); it takes clicks up to GRID_HIT pixels right of and below it.
const int16_t BUTTON_SIZE = 15;
const int16_t GRID_HIT = 20;
inline int16_t grid_x(uint16_t column) { return int16_t(85 + 90 * column); }
inline int16_t grid_y(uint16_t row) { return int16_t(160 + 36 * row); }

// The Exit button: its face from (EXIT_X, EXIT_Y), EXIT_SIZE pixels on; clicks count up to
// EXIT_HIT_END, five pixels beyond the face, as on the grid.
const int16_t EXIT_X = 10, EXIT_Y = 10, EXIT_SIZE = 35, EXIT_HIT_END = 50;

// The page's white border, and the mouse cursor's range inside the page.
const int16_t BORDER_WIDTH = 3;
const uint16_t CURSOR_MAX_X = 635, CURSOR_MAX_Y = 475;

// Small text: the BIOS 8x8 font at scale 1, in black.
const int16_t SMALL_FONT_HEIGHT = 8;

// The colours of the screen: the standard palette's (pc_facts/screen.h).
const uint8_t PAGE_COLOUR = COLOUR_CYAN;

#endif
