// The interactive selection screen.
#ifndef VRATESET_SCREEN_H
#define VRATESET_SCREEN_H

#include <stdint.h>

// Builds the screen and runs it until the user answers the save question. Returns non-zero
// for Yes, 0 for No; the chip has been written in both cases.
uint16_t RunSelectionScreen();

#endif
