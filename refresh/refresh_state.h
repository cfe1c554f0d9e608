// The chip's refresh settings as the programs hold them: one state, passed by pointer.
//
// The walk of a refresh word: read_refresh_word (refresh_word.h) takes it from the chip into
// `word`, and rates_from_word (rate_codes.h) gives each resolution's field as a rate index in
// `rate`. The command line or the selection screen changes a `rate`; write_rates turns the
// rates back into field codes (a rate the family has no code for keeps the field's code from
// `word`), writes the new word to the chip and keeps it in `word`, which update_autoexec
// (autoexec.h) then records in AUTOEXEC.BAT.
#ifndef REFRESH_REFRESH_STATE_H
#define REFRESH_REFRESH_STATE_H

#include <stdint.h>

#include "pc_facts/q7_chip.h"

// The selection screen's columns: the four resolutions with a field, then 1152x864 and
// 1600x1200, which it only shows.
const uint16_t COLUMNS = 6;
const uint16_t COLUMN_1152 = 4, COLUMN_1600 = 5;

struct RefreshState {
    int16_t family;              // Q7_NO_FAMILY until a supported chip is found; then 0 to 4
    uint8_t high_register;       // the register holding the word's high byte: 41h, or 5Bh on old chips
    uint8_t row_1600;            // the rate row 1600x1200 is shown at: Q7_INTERLACED, or 1 (60 Hz)
    uint16_t word;               // the refresh word last read from or written to the chip
    uint16_t rate[Q7_FIELDS];    // the rate index (0 to 5) of each resolution; above 5: none
};

#endif
