// Every ending of a program: the mouse cursor hidden, the 80x25 text mode set (which clears
// the screen), the ending's message and its exit code.
#ifndef REFRESH_ENDING_H
#define REFRESH_ENDING_H

#include <stdint.h>

enum Ending : int16_t {
    ENDING_NONE = -1,                  // no ending: the program goes on
    ENDING_NO_MOUSE = 0,               // the mouse text and the usage (also an unknown resolution); exit code 0
    ENDING_BAD_RATE = 1,               // a rate above 5, or none; exit code 1
    ENDING_RATE_SET = 2,               // "New refresh rate set."; exit code 2
    ENDING_NO_CHIP = 3,                // no supported chip; exit code 3
    ENDING_USAGE = 4,                  // the usage text; exit code 0
    ENDING_BAD_INPUT = 5,              // "Your input is not valid." and the usage; exit code 3
    ENDING_NOT_SAVED = 6,              // the chip set, nothing said; exit code 0
    ENDING_RATE_SET_NOT_RECORDED = 7,  // the rate set, AUTOEXEC.BAT left as it was; exit code 2
};

// What an ending says of the program that ends.
struct ProgramTexts {
    const char* name;        // as its messages give it: "For Example:   VRATESET X Y"
    const char* usage;       // its usage text
    const char* rate_list;   // what follows the usage text: the chip family's rates ("" for none)
};

// `family` chooses the rate list of the bad-rate message (family 0's, or the others').
[[noreturn]] void end_program(Ending ending, const ProgramTexts* texts, int16_t family);

#endif
