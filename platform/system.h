// Process, keyboard and clock services of the machine the program runs on.
#ifndef PLATFORM_SYSTEM_H
#define PLATFORM_SYSTEM_H

#include <stdint.h>

#include "platform/binding.h"

// Ends the program with `code` (DOS function 4Ch; on DOS 1, which has none, INT 20h).
[[noreturn]] void platform_exit(int code);

// The DOS version's major number (0 for DOS 1, which does not say).
uint8_t dos_version_major();

// Console keyboard without echo.
bool kb_hit();
int kb_getch();

// Seconds counted from a fixed moment; the count goes on over midnight.
uint32_t clock_seconds();

#endif
