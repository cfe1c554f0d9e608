// The refresh word on the chip: register 52h is its low byte, the high register its high
// byte. Bits 0-3 are register 52h's own and go back as the chip holds them; bits 4-6, 7-9,
// 10-12 and 13-15 are the fields of 640x480, 800x600 (across both registers), 1024x768 and
// 1280x1024 (pc_facts/q7_chip.h).
#ifndef REFRESH_REFRESH_WORD_H
#define REFRESH_REFRESH_WORD_H

#include <stdint.h>

#include "refresh/refresh_state.h"

// Reads the word into state->word: register 52h, then the high register.
void read_refresh_word(RefreshState* state);

// Writes `word` as it stands but for bits 0-3, which keep register 52h's as read just before;
// the word written is kept in state->word. Register 52h goes first, then the high register.
void write_refresh_word(RefreshState* state, uint16_t word);

// Writes the word of state->rate: each rate's field code for the family, or, for a rate the
// family has none for, the field's code in state->word.
void write_rates(RefreshState* state);

#endif
