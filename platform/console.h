// Console output (standard output of the DOS program).
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <stdint.h>

void con_write(const char* text, uint16_t length);

// printf subset: %s %c %d %u %x %X and %%; an optional field width and '0' flag.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
