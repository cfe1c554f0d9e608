// What the monitor says of itself: its EDID block, read through the VESA BIOS's DDC function
// (4F15h) and checked, and the limits, name, maker and year it gives.
#ifndef VRATETST_MONITOR_LIMITS_H
#define VRATETST_MONITOR_LIMITS_H

#include <stdint.h>

struct MonitorLimits {
    bool known;                        // a sound block (header, checksum) with a range-limits descriptor
    uint8_t min_khz, max_khz;          // horizontal range
    uint8_t min_hz, max_hz;            // vertical range
    char name[14];                     // the name descriptor's text; "" when there is none
    char maker[4];                     // the maker's three letters
    uint16_t year;                     // of manufacture
};

// Decodes a block of 128 bytes; false (and limits->known false) for a wrong header or checksum,
// or a block without sound range limits.
bool decode_edid(const uint8_t* block, MonitorLimits* limits);

// Asks the VESA BIOS for the monitor's block 0 and decodes it; limits->known is false without
// VBE or DDC, without an answer, and for a damaged block.
void read_monitor_limits(MonitorLimits* limits);

// "30-70 kHz, 50-120 Hz" at `out`; returns where it ends.
char* put_monitor_ranges(char* out, const MonitorLimits* limits);

// Whether the monitor takes a horizontal frequency of `horizontal_hz` and a vertical one of
// `hz`; true when its limits are not known.
bool monitor_takes(const MonitorLimits* limits, uint32_t horizontal_hz, uint8_t hz);

#endif
