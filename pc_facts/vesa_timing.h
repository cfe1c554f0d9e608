// The lines of a frame (the vertical total) in the VESA monitor timings the Q7 card uses for
// its four resolutions, by the vertical rate; a rate without one takes the resolution's
// nearest. The horizontal frequency is the vertical one times the lines (of a field, for an
// interlaced mode, which counts fields).
#ifndef PC_FACTS_VESA_TIMING_H
#define PC_FACTS_VESA_TIMING_H

#include <stdint.h>

struct VesaTiming {
    uint8_t hz;        // vertical rate
    uint16_t lines;    // lines a frame
};

const uint16_t VESA_TIMINGS_A_RESOLUTION = 5;
// [640x480, 800x600, 1024x768, 1280x1024]; rows end with {0, 0}.
inline constexpr VesaTiming VESA_TIMINGS[4][VESA_TIMINGS_A_RESOLUTION] = {
    {{60, 525}, {72, 520}, {75, 500}, {85, 509}, {0, 0}},
    {{56, 625}, {60, 628}, {72, 666}, {75, 625}, {85, 631}},
    {{60, 806}, {70, 806}, {75, 800}, {85, 808}, {0, 0}},
    {{60, 1066}, {75, 1066}, {85, 1072}, {0, 0}, {0, 0}},
};
// 1024x768 interlaced at 87 fields a second: 817 lines a frame, two fields.
const uint8_t VESA_INTERLACED_HZ = 87;
const uint16_t VESA_INTERLACED_1024_LINES = 817;
// The VGA's 80x25 text mode: 720x400 at 70 Hz, 449 lines (31.5 kHz).
const uint8_t TEXT_MODE_HZ = 70;
const uint16_t TEXT_MODE_LINES = 449;

// The lines of a frame of resolution `field` (0 to 3) at `hz`; interlaced, 1024x768's own.
inline uint16_t vesa_frame_lines(uint16_t field, uint8_t hz, bool interlaced)
{
    if (interlaced && field == 2)
        return VESA_INTERLACED_1024_LINES;
    const VesaTiming* row = VESA_TIMINGS[field & 3];
    uint16_t lines = row[0].lines;
    int16_t best = 1000;
    for (uint16_t i = 0; i < VESA_TIMINGS_A_RESOLUTION && row[i].hz != 0; ++i) {
        int16_t distance = int16_t(row[i].hz > hz ? row[i].hz - hz : hz - row[i].hz);
        if (distance < best) {   // the first of two as near
            best = distance;
            lines = row[i].lines;
        }
    }
    return lines;
}

// The lines the CRT controller counts a retrace: a frame, or a field (half a frame, down).
inline uint16_t vesa_lines_a_retrace(uint16_t frame_lines, bool interlaced)
{
    return interlaced ? uint16_t(frame_lines / 2) : frame_lines;
}

// The horizontal frequency in tenths of kHz, from the vertical one in tenths of Hz.
inline uint16_t horizontal_tenths_khz(uint32_t vertical_tenths_hz, uint16_t lines_a_retrace)
{
    return uint16_t((vertical_tenths_hz * lines_a_retrace + 500) / 1000);
}

#endif
