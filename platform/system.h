// Process, keyboard and clock services of the machine the program runs on.
#ifndef PLATFORM_SYSTEM_H
#define PLATFORM_SYSTEM_H

#include <stdint.h>

#include "platform/binding.h"

// Ends the program with `code` (DOS function 4Ch).
[[noreturn]] void platform_exit(int code);

// Console keyboard without echo.
bool kb_hit();
int kb_getch();

// Seconds counted from a fixed moment; the count goes on over midnight.
uint32_t clock_seconds();

#endif
