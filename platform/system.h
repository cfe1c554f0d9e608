// Process, memory, keyboard and clock services of the machine the program runs on.
#ifndef PLATFORM_SYSTEM_H
#define PLATFORM_SYSTEM_H

#include <stdint.h>

// First call of main. On the emulated PC it reads the host options, attaches the machine
// and turns argc/argv into what DOS would pass; on DOS it does nothing.
void platform_start(int* argc, char*** argv);

// Ends the process with `code` after the machine's state has been kept.
[[noreturn]] void platform_exit(int code);

void* mem_alloc(uint16_t bytes);
void mem_free(void* block);

// Console keyboard without echo.
bool kb_hit();
int kb_getch();

// Time of day in whole seconds.
uint32_t clock_seconds();

#endif
