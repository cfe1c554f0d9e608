/*
 * Turns a chip rate code at a resolution into the vertical and horizontal frequencies the monitor
 * gets, and formats the latter in kHz.
 */
#include "vratetst/rate_timing.h"

#include "pc_facts/q7_chip.h"
#include "pc_facts/vesa_timing.h"
#include "vratetst/decimal.h"

RateTiming rate_timing(int16_t family, uint16_t field, uint16_t rate)
{
    RateTiming timing;
    timing.interlaced = rate == Q7_INTERLACED;
    timing.hz = q7_rate_hz(family, rate);
    uint16_t lines = vesa_lines_a_retrace(vesa_frame_lines(field, timing.hz, timing.interlaced), timing.interlaced);
    // The horizontal frequency is the vertical rate times the lines of one retrace period.
    timing.horizontal_hz = uint32_t(timing.hz) * lines;
    return timing;
}

char* put_khz(char* out, uint32_t horizontal_hz)
{
    // This rounds to tenths of a kHz, so 48077 Hz becomes (48077 + 50) / 100 = 481, printed
    // "48.1".
    return put_decimal(out, uint16_t((horizontal_hz + 50) / 100), true);
}
