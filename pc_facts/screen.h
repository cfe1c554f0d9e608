// The 640x480 16-colour page of the VGA (mode 12h): what the selection screen is drawn on.
#ifndef PC_FACTS_SCREEN_H
#define PC_FACTS_SCREEN_H

#include <stdint.h>

const int16_t SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
const uint16_t BYTES_PER_LINE = 80;             // eight pixels a byte, in each of four planes
const uint8_t PLANES = 4;
const uint8_t COLOURS = 16;

// The standard palette of the 16-colour modes (and the first 16 colours of the 256-colour ones).
const uint8_t COLOUR_BLACK = 0;
const uint8_t COLOUR_CYAN = 3;
const uint8_t COLOUR_LIGHT_GREY = 7;
const uint8_t COLOUR_DARK_GREY = 8;
const uint8_t COLOUR_YELLOW = 14;
const uint8_t COLOUR_WHITE = 15;

#endif
