/*
 * Reads and writes the refresh word split over Q7_REFRESH_LOW and the state's high register. Each
 * write rereads the low register to keep its Q7_REFRESH_CARRIED bits, and leaves state->word
 * holding what was written.
 */
#include "refresh/refresh_word.h"

#include "pc_facts/ports.h"
#include "refresh/chip.h"
#include "refresh/rate_codes.h"

void read_refresh_word(RefreshState* state)
{
    uint16_t low = read_register(Q7_REFRESH_LOW);
    state->word = uint16_t(low | read_register(state->high_register) << 8);
}

void write_refresh_word(RefreshState* state, uint16_t word)
{
    uint16_t carried = read_register(Q7_REFRESH_LOW) & Q7_REFRESH_CARRIED;
    state->word = uint16_t(carried | (word & ~Q7_REFRESH_CARRIED));
    write_register(Q7_REFRESH_LOW, uint8_t(state->word));
    write_register(state->high_register, uint8_t(state->word >> 8));
}

void write_rates(RefreshState* state)
{
    uint16_t word = 0;
    for (uint16_t field = 0; field < Q7_FIELDS; ++field) {
        int8_t code = code_of_rate(state->family, field, state->rate[field]);
        // Each field's code is shifted into its place; a rate with no code reuses that field's
        // code from the previous word.
        word = uint16_t(word | (code >= 0 ? code : q7_field_code(state->word, field)) << Q7_FIELD_SHIFT[field]);
    }
    write_refresh_word(state, word);
}
