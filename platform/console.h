// Console output (standard output of the DOS program).
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <stdint.h>

// Standard output in text mode, each '\n' as CR LF, handed to DOS in pieces of at most
// CONSOLE_PIECE bytes.
const uint16_t CONSOLE_PIECE = 130;
void con_write(const char* text, uint16_t length);
void con_puts(const char* text);   // a zero-terminated string, as it is
// Text ended by '$' through DOS function 09h, which every DOS version has.
void dos_print_string(const char* text);

// printf subset: %s %c %d %u %x %X and %%; an optional field width and '0' flag.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
