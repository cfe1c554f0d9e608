// The few string and number conversions the program needs, with C library semantics.
#ifndef PLATFORM_TEXT_H
#define PLATFORM_TEXT_H

#include <stdarg.h>
#include <stdint.h>

uint16_t str_len(const char* text);
int16_t str_cmp(const char* a, const char* b);
// Copies at most size - 1 characters and always terminates.
void str_copy(char* to, const char* from, uint16_t size);
char to_upper(char c);
bool is_hex_digit(char c);

// Decimal text to integer as atoi reads it: leading white space, an optional sign,
// then digits up to the first other character; no digits gives 0.
int32_t dec_to_int(const char* text);

// A hexadecimal number as the "%x" conversion reads it: leading white space, an optional sign
// (a minus negates the value, modulo 2^16), an optional 0x or 0X prefix, then hexadecimal
// digits. Returns the count of characters consumed, or 0 when no number stands there or its
// digits' value does not fit in 16 bits.
uint16_t scan_hex16(const char* text, uint16_t* value);

// vsnprintf subset (see console.h); returns the length written, output always terminated.
uint16_t format_text(char* out, uint16_t size, const char* format, va_list args);

#endif
