// The command line shared by the programs: the usage switches, and the two forms of VRATESET,
// "VRATESET Word" and "VRATESET Res Rate". Each check gives the ending it calls for; nothing
// here ends the program.
#ifndef REFRESH_COMMAND_LINE_H
#define REFRESH_COMMAND_LINE_H

#include <stdint.h>

#include "refresh/ending.h"
#include "refresh/refresh_state.h"

// The first argument alone: ENDING_USAGE for /?, -?, /h and -h, ENDING_BAD_INPUT for five
// characters or more, else ENDING_NONE (also without one).
Ending check_first_argument(const char* argument);

// Whether every character of `text` is a hexadecimal digit (an empty text has none to fail).
bool all_hex_digits(const char* text);

// The field of a resolution (640, 800, 1024, 1280): 0 to 3; Q7_FIELDS for any other.
uint16_t field_of_resolution(uint16_t resolution);

// The forms, with one argument or two (argc 2 or 3), checked in this order: a first argument
// that is no hexadecimal number (ENDING_BAD_INPUT), a rate above 5 or none (ENDING_BAD_RATE), a
// resolution other than the four (ENDING_NO_MOUSE). A form that passes writes the chip (see
// refresh_word.h) and gives ENDING_RATE_SET; other argument counts give ENDING_NONE, and touch
// nothing.
Ending run_command_line(RefreshState* state, int argc, char** argv);

#endif
