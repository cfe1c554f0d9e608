// The program's shared state: every global declared once, with what it holds.
#ifndef VRATESET_GLOBALS_H
#define VRATESET_GLOBALS_H

#include <stdint.h>

#include "pc_facts/memory.h"
#include "platform/interrupts.h"

const uint16_t NAME_SIZE = DOS_PATH_SIZE;
const uint16_t RESOLUTIONS = 6;   // columns: 640, 800, 1024, 1280, 1152, 1600
const uint16_t RATES = 6;         // rows: rate index 0..5
const uint16_t RATE_SLOTS = 8;    // slots of an availability row; 6 and 7 always 0

// --- program driver ---
extern char pname[NAME_SIZE];      // program file name, no directory or extension (upper case)
extern char ppath[NAME_SIZE];      // the program's path as DOS gave it (C:\UTIL\VRATESET.COM)
extern int16_t ChipID;             // chip family: -1 none supported, else 0..4

// --- start-up file ---
extern uint16_t AutoexecFailed;    // 1 when the last AUTOEXEC.BAT update left the file as it was

// --- chip register layer ---
extern uint8_t SecondReg;          // register holding the refresh word's high byte: 0x5B or 0x41
extern uint16_t CHIP;              // row marked in the 1600x1200 column (5, or 1 after adjustment)
extern uint16_t R525b;             // refresh register word: low byte register 0x52, high SecondReg
extern uint16_t Reg52;             // last byte read from register 0x52
extern uint16_t Reg5b;             // byte read from register SecondReg at start-up
// The four fields: masked in place after ReadReg52, field codes 0..7 once shifted down.
extern uint16_t Set640, Set800, Set1024, Set1280;
// Selected rate indexes, kept shifted to their field positions (4, 7, 10, 13).
extern uint16_t i640, i800, i1024, i1280;

// The four fields of the refresh register word, by resolution column 0..3 (640x480, 800x600,
// 1024x768, 1280x1024); bits 0-3 of the word are register 0x52's own, carried through.
struct RefreshField {
    uint16_t resolution;   // the first argument of VRATESET RES RATE: 640, 800, 1024, 1280
    uint16_t mask;         // where the field lies in the word
    uint16_t shift;        // its lowest bit
    uint16_t* code;        // its field code: Set640 ...
    uint16_t* index;       // its selected rate index: i640 ...
};
const uint16_t FIELDS = 4;
extern const RefreshField RefreshFields[FIELDS];
const uint16_t REFRESH_CARRIED = 0x000F;   // register 0x52's low nibble, the chip's own

// Availability [resolution column][rate index], 1 = offered. The live matrix (built-in
// contents serve family 0) and the matrices copied over it for families 1..4.
extern uint16_t AvailableRefresh[RESOLUTIONS][RATE_SLOTS];
extern const uint16_t AvailableRef_J40[RESOLUTIONS][RATE_SLOTS];
extern const uint16_t AvailableRef_W27[RESOLUTIONS][RATE_SLOTS];
extern const uint16_t AvailableRef_KALDO[RESOLUTIONS][RATE_SLOTS];

// --- selection screen ---
extern uint16_t ButtonState[RATES][RESOLUTIONS];   // [row][column]: one of the BUTTON_ states
const uint16_t BUTTON_RAISED = 0, BUTTON_SELECTED = 1, BUTTON_NOT_OFFERED = 2;
extern uint16_t setting[RESOLUTIONS][RATES];       // [column][row]: rate index a button stands for
// Colours of the standard 16-colour palette that the screen uses.
extern int16_t BLACK, NEWBLUE, GREY, YELLOW, WHITE;
extern int16_t BoxSize;                            // face of a grid button: BoxSize + 1 pixels square
extern int16_t BoxFont;                            // height of the small text's BIOS font
extern int16_t mouse;                              // 0 once the mouse driver said it is not there
extern uint32_t stime, etime;                      // start and latest time of day of a pause, seconds

// --- BIOS and mouse calls ---
extern union REGS in, out, sav;   // inputs; results; results of hide-cursor calls that must not touch out
extern struct SREGS seg;          // segment registers of the calls; never set, stays zero

#endif
