#include "vrateset/globals.h"

char pname[NAME_SIZE];
char ppath[NAME_SIZE];
int16_t ChipID;

uint16_t AutoexecFailed;

uint8_t SecondReg;
uint16_t CHIP = 5;
uint16_t R525b;
uint16_t Reg52;
uint16_t Reg5b;
uint16_t Set640, Set800, Set1024, Set1280;
uint16_t i640, i800, i1024, i1280;

uint16_t AvailableRefresh[RESOLUTIONS][RATE_SLOTS] = {
    {0, 1, 0, 1, 1, 0, 0, 0},   // 640x480
    {1, 1, 0, 1, 1, 0, 0, 0},   // 800x600
    {0, 1, 1, 0, 1, 1, 0, 0},   // 1024x768
    {0, 1, 0, 1, 1, 1, 0, 0},   // 1280x1024
    {0, 1, 0, 0, 0, 0, 0, 0},   // 1152x864
    {0, 0, 0, 0, 0, 1, 0, 0},   // 1600x1200
};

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

uint16_t ButtonState[RATES][RESOLUTIONS];
uint16_t setting[RESOLUTIONS][RATES];
int16_t BLACK = 0, NEWBLUE = 3, GREY = 7, YELLOW = 14, WHITE = 15;
int16_t BoxSize = 15;
int16_t BoxFont = 8;
int16_t mouse = 1;
uint32_t stime, etime;

union REGS in, out, sav;
struct SREGS seg;
