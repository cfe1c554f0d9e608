// The interactive selection screen: layout and buttons, the event loop, the save dialog.
#ifndef VRATESET_SCREEN_H
#define VRATESET_SCREEN_H

#include <stdint.h>

#include "platform/interrupts.h"
#include "vrateset/driver.h"
#include "pc_facts/services.h"

void SetVideo();
void InitialButtonStates();
void draw_screen();
void PutCheckMarks();
void button_on(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize);
void button_off(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize);
// Grid button (column, row) pressed, with a check mark.
void MarkButton(uint16_t column, uint16_t row);

// Returns 1 when the user saved with Yes, 0 for No; the chip is written in both cases.
uint16_t CheckMouse();
int16_t read_mouse();
void w_time(int16_t sec);

char AskUser();

// Small text: the BIOS 8x8 font at scale 1, in black.
void SmallText(int16_t x, int16_t y, const char* text);

// Top-left corner of the face of grid button (column, row).
inline int16_t GridX(uint16_t column) { return int16_t(85 + 90 * column); }
inline int16_t GridY(uint16_t row) { return int16_t(160 + 36 * row); }
const int16_t GRID_HIT = 20;   // a grid button takes clicks up to this far right of and below its corner

// The Exit button: its face from (EXIT_X, EXIT_Y), EXIT_SIZE pixels on; clicks count up to
// EXIT_HIT_END, five pixels beyond the face, as on the grid.
const int16_t EXIT_X = 10, EXIT_Y = 10, EXIT_SIZE = 35, EXIT_HIT_END = 50;
// Draws the Exit button raised or pressed, with its label.
void ExitButton(bool pressed);

#endif
