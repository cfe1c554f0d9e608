// Building VRATETST's lines of text: numbers in decimal, and text after text.
#ifndef VRATETST_DECIMAL_H
#define VRATETST_DECIMAL_H

#include <stdint.h>

// `value` in decimal at `out`, with a point before its last digit when `tenths`; `text` at
// `out`. Each terminates what it wrote and returns where it ends.
char* put_decimal(char* out, uint16_t value, bool tenths);
char* append(char* out, const char* text);

#endif
