/*
 * Converts between a field's chip code and the user's rate index in both directions, and picks
 * which rates the selection screen offers. Reading goes through Q7_RATE_OF_CODE, writing through
 * the local CODE_OF_RATE, both indexed by q7_family_group. Offering maps the family to one of four
 * OFFERED matrices; the 1600x1200 column uses state->row_1600 instead.
 */
#include "refresh/rate_codes.h"

namespace {

const int8_t NONE = -1;

// [family group][field][rate index] -> the code the program writes.
const int8_t CODE_OF_RATE[3][Q7_FIELDS][Q7_RATES] = {
    {   // family 0
        {NONE, 0, NONE, 1, 2, NONE},
        {0, 1, NONE, 2, 3, NONE},
        {NONE, 2, 3, NONE, 4, 0},
        {NONE, 4, NONE, 5, 6, 0},
    },
    {   // family 1
        {0, NONE, 1, 2, 3, NONE},
        {1, NONE, 2, 3, 4, NONE},
        {2, 3, NONE, 4, 5, 0},
        {4, NONE, 5, 6, NONE, 2},
    },
    {   // families 2, 3, 4
        {1, NONE, 2, 3, 4, NONE},
        {1, NONE, 2, 3, 4, 0},
        {1, 2, NONE, 3, 4, 0},
        {1, NONE, 2, 3, 4, 0},
    },
};

// [matrix][column 0..4][rate index] -> 1 when the screen offers it: family 0's; that of
// families 1 and 3; family 2's; family 4's. Column 5, 1600x1200, is offered at one row only.
const uint8_t OFFERED[4][COLUMN_1600][Q7_RATES] = {
    {{0, 1, 0, 1, 1, 0}, {1, 1, 0, 1, 1, 0}, {0, 1, 1, 0, 1, 1}, {0, 1, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 0}},
    {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0}},
    {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}},
    {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1}, {1, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 0}},
};
// Families 1 and 3 share matrix 1; family indexes this directly, so it has to be 0 to 4.
const uint8_t MATRIX_OF_FAMILY[5] = {0, 1, 2, 1, 3};

}  // namespace

uint16_t rate_of_code(int16_t family, uint16_t field, uint16_t code)
{
    // Code and field are masked by the table sizes minus one before they index the table.
    int8_t rate = Q7_RATE_OF_CODE[q7_family_group(family)][code & (Q7_FIELD_CODES - 1)][field & (Q7_FIELDS - 1)];
    return rate == Q7_NO_RATE ? field : uint16_t(rate);
}

int8_t code_of_rate(int16_t family, uint16_t field, uint16_t rate)
{
    // A rate index of 6 or more, as a "none" rate is, gives NONE, so write_rates keeps the field's
    // old code.
    return rate < Q7_RATES ? CODE_OF_RATE[q7_family_group(family)][field][rate] : NONE;
}

void rates_from_word(RefreshState* state)
{
    for (uint16_t field = 0; field < Q7_FIELDS; ++field)
        state->rate[field] = rate_of_code(state->family, field, q7_field_code(state->word, field));
}

bool rate_offered(const RefreshState* state, uint16_t column, uint16_t rate)
{
    // 1600x1200 has no matrix column: it is offered at exactly one rate, state->row_1600.
    if (column == COLUMN_1600)
        return rate == state->row_1600;
    // Column 0 to 4 picks a row of the family's matrix; e.g. family 3 uses matrix 1, where column
    // 0 offers rates 0, 2, 3 and 4.
    return OFFERED[MATRIX_OF_FAMILY[state->family]][column][rate] != 0;
}
