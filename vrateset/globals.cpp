// Every global of the program, each with its initial value (see globals.h for what it holds).
#include "vrateset/globals.h"

PROGRAM_STATE char pname[NAME_SIZE];
PROGRAM_STATE char ppath[NAME_SIZE];
PROGRAM_STATE int16_t ChipID;

PROGRAM_STATE uint16_t AutoexecFailed;

PROGRAM_STATE uint8_t SecondReg;
// Starts at row 5, the interlaced slot; CheckID sets it to 1 for chips that drive 1600x1200 at
// rate 1.
PROGRAM_STATE uint16_t CHIP = 5;
PROGRAM_STATE uint16_t R525b;
PROGRAM_STATE uint16_t Reg52;
PROGRAM_STATE uint16_t Reg5b;
PROGRAM_STATE uint16_t Set640, Set800, Set1024, Set1280;
PROGRAM_STATE uint16_t i640, i800, i1024, i1280;

// Each mask is the three bits 7 << shift. For 800x600, 7 << 7 is 0x0380, bits 7-9, the field that
// straddles the two registers.
const RefreshField RefreshFields[FIELDS] = {
    {640, 0x0070, 4, &Set640, &i640},
    {800, 0x0380, 7, &Set800, &i800},
    {1024, 0x1C00, 10, &Set1024, &i1024},
    {1280, 0xE000, 13, &Set1280, &i1280},
};

// Not const, because CheckID edits its 1600x1200 row and SelectAvailability copies a family matrix
// over it, so it holds family 0's contents only until those run.
PROGRAM_STATE uint16_t AvailableRefresh[RESOLUTIONS][RATE_SLOTS] = {
    {0, 1, 0, 1, 1, 0, 0, 0},   // 640x480
    {1, 1, 0, 1, 1, 0, 0, 0},   // 800x600
    {0, 1, 1, 0, 1, 1, 0, 0},   // 1024x768
    {0, 1, 0, 1, 1, 1, 0, 0},   // 1280x1024
    {0, 1, 0, 0, 0, 0, 0, 0},   // 1152x864
    {0, 0, 0, 0, 0, 1, 0, 0},   // 1600x1200
};

// Families 1 and 3 share this matrix (see SelectAvailability).
const uint16_t AvailableRef_J40[RESOLUTIONS][RATE_SLOTS] = {
    {1, 0, 1, 1, 1, 0, 0, 0},
    {1, 0, 1, 1, 1, 0, 0, 0},
    {1, 1, 0, 1, 1, 1, 0, 0},
    {1, 0, 1, 1, 0, 1, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 0, 0},
};

const uint16_t AvailableRef_W27[RESOLUTIONS][RATE_SLOTS] = {
    {1, 0, 1, 1, 1, 0, 0, 0},
    {1, 0, 1, 1, 1, 1, 0, 0},
    {1, 1, 0, 1, 1, 1, 0, 0},
    {1, 0, 1, 1, 1, 1, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 0, 0},
};

const uint16_t AvailableRef_KALDO[RESOLUTIONS][RATE_SLOTS] = {
    {1, 0, 1, 1, 1, 0, 0, 0},
    {1, 0, 1, 1, 1, 0, 0, 0},
    {1, 1, 0, 1, 1, 1, 0, 0},
    {1, 0, 0, 1, 0, 1, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 0, 0},
};

PROGRAM_STATE uint16_t ButtonState[RATES][RESOLUTIONS];
PROGRAM_STATE uint16_t setting[RESOLUTIONS][RATES];
PROGRAM_STATE int16_t BLACK = 0, NEWBLUE = 3, GREY = 7, YELLOW = 14, WHITE = 15;
PROGRAM_STATE int16_t BoxSize = 15;
PROGRAM_STATE int16_t BoxFont = 8;
// Starts at 1, so the mouse is taken as present until its driver says otherwise.
PROGRAM_STATE int16_t mouse = 1;
PROGRAM_STATE uint32_t stime, etime;

PROGRAM_STATE union REGS in, out, sav;
PROGRAM_STATE struct SREGS seg;
