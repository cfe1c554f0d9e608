// Building VRATETST's lines of text: numbers in decimal, sizes and ranges, and text after text.
#ifndef VRATETST_DECIMAL_H
#define VRATETST_DECIMAL_H

#include <stdint.h>

// `value` in decimal at `out`, with a point before its last digit when `tenths`; `text` at
// `out`. Each terminates what it wrote and returns where it ends.
char* put_decimal(char* out, uint16_t value, bool tenths);
char* append(char* out, const char* text);
// A resolution field's size ("1024x768"), and a range ("30-70" and `unit`) at `out`.
char* put_resolution(char* out, uint16_t field);
char* put_range(char* out, uint8_t low, uint8_t high, const char* unit);

#endif
