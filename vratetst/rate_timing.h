// A rate of the chip family at a resolution, as the monitor gets it: its vertical rate, and its
// horizontal frequency by the VESA timings the card uses (pc_facts/vesa_timing.h).
#ifndef VRATETST_RATE_TIMING_H
#define VRATETST_RATE_TIMING_H

#include <stdint.h>

struct RateTiming {
    uint8_t hz;                // vertical rate: frames a second, or fields when interlaced
    bool interlaced;
    uint32_t horizontal_hz;    // hz times the lines of a frame (of a field, interlaced)
};

RateTiming rate_timing(int16_t family, uint16_t field, uint16_t rate);

// A frequency in Hz as kHz with one decimal ("48.1") at `out`; returns where it ends.
char* put_khz(char* out, uint32_t horizontal_hz);

#endif
