// VRATETST: the refresh rate the monitor gets at a resolution, measured; and a rate tried
// before it is kept. The chip, the command line and AUTOEXEC.BAT are VRATESET's own code.
#ifndef VRATETST_VRATETST_H
#define VRATETST_VRATETST_H

#include <stdint.h>

#include "pc_facts/cpu.h"

// --- the test mode (video.cpp) ---
extern int16_t ModeWidth, ModeHeight;   // of the mode ChooseMode chose
// Chooses the mode for resolution column `column` (0..3): its VBE 256-colour mode where the
// card has it (4F01h says so), else its 16-colour one (for 640x480 the VGA's mode 12h, VBE
// having none). Returns 0, or what to tell the user when there is no VBE or no such mode.
const char* ChooseMode(uint16_t column);
void SetTestMode();
// INT `number` (the video or keyboard BIOS) with the flags as they stand.
void Interrupt(uint8_t number, CpuRegisters& r);
// Pixels in one colour: BeginColour, then Pixel for each, then EndColour.
void BeginColour(uint8_t colour);
void Pixel(int16_t x, int16_t y);
void EndColour();

// --- the pattern (pattern.cpp) ---
// A one-pixel frame on the outermost pixels and a grid, in the mode's size.
void DrawPattern();
// Where the BIOS keeps its 8x16 font (INT 10h 1130h), for DrawLine.
void FindFont();
// Text lines in the BIOS 8x16 font, centred, on a black band: line 0 at the middle of the
// screen, the others below it.
void DrawLine(uint16_t line, const char* text, uint8_t colour);

// --- measuring (measure.cpp) ---
// Timer channel 0 as a stopwatch: counting down by one (mode 2) from TimerStart until TimerStop,
// which leaves it as the BIOS had it (mode 3, the 18.2 Hz tick).
void TimerStart();
void TimerStop();
// The vertical refresh over 30 frames, in tenths of Hz; 0 when the display shows no retrace.
uint16_t MeasureRefresh();
// The key pressed within `seconds` (its character; 0 for an extended key), or 0 when none was.
// The keyboard is read through the BIOS, not DOS: DOS's status call runs its Ctrl-C handler
// (INT 23h), which would end the program with a tried rate and the test mode left behind.
int WaitForKey(uint16_t seconds);
// Empties the keyboard buffer: the keys pressed meanwhile do not reach the DOS prompt.
void ForgetKeys();

// --- text (main.cpp) ---
// `value` in decimal at `out`, with a point before its last digit when `tenths`; `text` at
// `out`. Each terminates what it wrote and returns where it ends.
char* PutDecimal(char* out, uint16_t value, bool tenths);
char* Append(char* out, const char* text);

#endif
