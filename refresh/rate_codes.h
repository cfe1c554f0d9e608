// What the chip family's field codes stand for, as the rate indexes 0 to 5 the user sees
// (pc_facts/q7_chip.h has the table), the code the program writes for each rate, and which
// rates the selection screen offers for each resolution.
#ifndef REFRESH_RATE_CODES_H
#define REFRESH_RATE_CODES_H

#include <stdint.h>

#include "refresh/refresh_state.h"

// The rate index that `code` stands for in field `field` (0 to 3) of the family; for a code the
// family does not list (which only a word written as it stands can hold), the field's number.
uint16_t rate_of_code(int16_t family, uint16_t field, uint16_t code);

// The code the family has for `rate` in field `field`, or -1 when it has none (the field then
// keeps its code).
int8_t code_of_rate(int16_t family, uint16_t field, uint16_t rate);

// Each field of state->word as its rate index, into state->rate.
void rates_from_word(RefreshState* state);

// Whether the selection screen offers `rate` in column `column` (0 to 5) for the chip's
// family: 1600x1200 only at state->row_1600.
bool rate_offered(const RefreshState* state, uint16_t column, uint16_t rate);

#endif
