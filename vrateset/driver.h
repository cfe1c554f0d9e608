// Program driver: start-up checks, the command-line forms and every ending.
#ifndef VRATESET_DRIVER_H
#define VRATESET_DRIVER_H

#include <stdint.h>

#include "platform/interrupts.h"

// Status numbers of leave: what is printed and the exit code.
const int16_t STATUS_NO_MOUSE = 0;       // exit 0
const int16_t STATUS_BAD_RATE = 1;       // exit 1
const int16_t STATUS_RATE_SET = 2;       // exit 2
const int16_t STATUS_NO_CHIP = 3;        // exit 3
const int16_t STATUS_USAGE = 4;          // exit 0
const int16_t STATUS_BAD_INPUT = 5;      // exit 3
const int16_t STATUS_NOT_SAVED = 6;      // exit 0, nothing printed

void FindName(char* ProgName);
void ErrorCheck(const char* arg);
[[noreturn]] void leave(int16_t status);
void disUsg();   // the program's own usage text (each program has one)

// Calls mouse function `function` with the other inputs as they stand in `in`.
void MouseCall(uint16_t function, union REGS* results);

// 0 after a command-line form wrote the chip; NO_FORM when no form applies.
const uint16_t NO_FORM = 0xFFFF;
uint16_t CheckArguments(int argc, char** argv);
void TestDigit(char digit);
// The column of the refresh word for `resolution` (640, 800, 1024, 1280); FIELDS for any other.
uint16_t FieldOf(uint16_t resolution);

void ReadWriteAutoexec();
// Puts back what an AUTOEXEC.BAT update cut short left: the old file, if it is all there is.
void RecoverAutoexec();
uint16_t GetSpace(const char* string);
// The position just past the program's name (and its .COM or .EXE) when COMMAND.COM runs the
// program from the batch line `string` (its first 127 characters), else 0: the command word,
// past '@', IF conditions and LH, names pname as its last path element.
uint16_t ProgramNameEnd(const char* string);

#endif
