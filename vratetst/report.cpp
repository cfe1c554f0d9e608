/*
 * Builds the report a line at a time in a 96-byte buffer with chained append and put_decimal
 * calls, each returning the new end, then writes it with con_puts. print_report prints in order
 * the banner, the card, the monitor, the rate table and a legend. The rate table reads the refresh
 * state's family and word to mark each current rate, and the monitor limits to flag rates out of
 * range.
 */
#include "vratetst/report.h"

#include "pc_facts/services.h"
#include "pc_facts/vbe.h"
#include "platform/binding.h"
#include "platform/console.h"
#include "platform/interrupts.h"
#include "refresh/rate_codes.h"
#include "refresh/version.h"
#include "vratetst/decimal.h"
#include "vratetst/rate_timing.h"
#include "vratetst/test_mode.h"

namespace {

// The first resolution cell starts at column 14 and each later one 13 further on: field 2 starts
// at 14 + 26 = 40.
const uint16_t LABEL_WIDTH = 14, CELL_WIDTH = 13;

// Blanks from `end` up to column `column` of the line that starts at `line`.
char* pad(char* line, char* end, uint16_t column)
{
    // Nothing is added when `end` is already at or past `column`, but the text is always
    // terminated.
    while (end < line + column)
        *end++ = ' ';
    *end = '\0';
    return end;
}

// "Card:    VBE 1.2, 1024 KB; 640x480x256 800x600x256 ...": its VBE, memory and modes.
void print_card()
{
    char line[96];
    VbeInfoBlock info = {};
    char* end = append(line, "Card:    ");
    if (!read_vbe_info(&info)) {
        end = append(end, "no VESA BIOS (VBE): no modes to test");
    } else {
        end = append(put_decimal(append(end, "VBE "), uint16_t(info.version >> 8), false), ".");   // BCD: 0102h is 1.2
        // The minor number is taken from the low nibble of the version.
        end = append(put_decimal(end, uint16_t(info.version & 0x0F), false), ", ");
        // The memory is counted in 64 KB blocks: 16 blocks print as 1024 KB.
        end = append(put_decimal(end, uint16_t(info.memory_blocks * 64u), false), " KB;");
    }
    for (uint16_t field = 0; field < Q7_FIELDS; ++field) {
        TestMode mode;
        // choose_test_mode returns a message when the card cannot set a resolution, so only
        // settable ones are listed. Without VBE it fails for every field and no modes follow.
        if (choose_test_mode(&mode, field) != 0)
            continue;
        end = put_resolution(append(end, " "), field);
        // A mode with 8 bits per pixel has 256 colours; any other chosen mode is 16-colour.
        end = append(end, mode.bits == 8 ? "x256" : "x16");
    }
    append(end, "\n");
    con_puts(line);
}

void print_monitor(const MonitorLimits* monitor)
{
    if (!monitor->known) {
        con_puts("The monitor does not report its limits.\n");
        return;
    }
    char line[96];
    char* end = append(line, "Monitor: ");
    if (monitor->name[0] != '\0')
        end = append(append(end, monitor->name), ", ");
    end = append(append(end, "made by "), monitor->maker);
    end = append(put_decimal(append(end, " in "), monitor->year, false), ": ");
    append(put_monitor_ranges(end, monitor), "\n");
    con_puts(line);
}

// The rates of the family, a row each, a column for each resolution.
void print_rates(const RefreshState* refresh, const MonitorLimits* monitor)
{
    char line[96];
    char* end = append(line, "Rate");
    for (uint16_t field = 0; field < Q7_FIELDS; ++field)
        end = put_resolution(pad(line, end, uint16_t(LABEL_WIDTH + field * CELL_WIDTH)), field);
    append(end, "\n");
    con_puts(line);
    // This table row belongs to the family's group and is indexed [code][field]. It gives the rate
    // a field code stands for.
    const int8_t(*rate_of_code)[Q7_FIELDS] = Q7_RATE_OF_CODE[q7_family_group(refresh->family)];
    for (uint16_t rate = 0; rate < Q7_RATES; ++rate) {
        end = append(put_decimal(line, rate, false), "  ");
        end = append(put_decimal(end, q7_rate_hz(refresh->family, rate), false), rate == Q7_INTERLACED ? " Hz int." : " Hz");
        for (uint16_t field = 0; field < Q7_FIELDS; ++field) {
            end = pad(line, end, uint16_t(LABEL_WIDTH + field * CELL_WIDTH));
            // A negative code means this resolution lacks the rate, shown as "-".
            if (code_of_rate(refresh->family, field, rate) < 0) {
                end = append(end, "-");
                continue;
            }
            RateTiming timing = rate_timing(refresh->family, field, rate);
            end = append(put_khz(end, timing.horizontal_hz), " kHz");
            // The field's current code is taken from the refresh word. When that code maps to this
            // rate, the cell is marked current.
            if (rate_of_code[q7_field_code(refresh->word, field)][field] == int8_t(rate))
                end = append(end, " *");
            // monitor_takes is true when the limits are unknown, so "!" appears only with known
            // limits, matching the legend printed below.
            if (!monitor_takes(monitor, timing.horizontal_hz, timing.hz))
                end = append(end, " !");
        }
        append(end, "\n");
        con_puts(line);
    }
}

}  // namespace

void print_report(const RefreshState* refresh, const MonitorLimits* monitor)
{
    con_puts("VRATETST " VRATESET_VERSION ": the card, the monitor and the chip's refresh rates\n\n");
    print_card();
    print_monitor(monitor);
    con_puts("\n");
    print_rates(refresh, monitor);
    con_puts("* the current rate   int.: interlaced");
    // The "!" legend appears only when the monitor gave limits, because only then can a cell carry
    // "!".
    if (monitor->known)
        con_puts("   ! outside the monitor's range");
    con_puts("\n\nVRATETST Res measures a rate, Res Rate tries one; /? says more.\n");
}
