// VRATETST: "VRATETST Res" measures the refresh rate the monitor gets at Res; "VRATETST Res
// Rate" first sets Rate for Res as VRATESET Res Rate does, then asks whether to keep it: Y keeps
// it (and records it in AUTOEXEC.BAT as VRATESET would), anything else, or 15 seconds, puts
// the previous rate back.
#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "pc_facts/vesa_timing.h"
#include "platform/console.h"
#include "platform/interrupts.h"
#include "platform/system.h"
#include "platform/text.h"
#include "refresh/autoexec.h"
#include "refresh/chip.h"
#include "refresh/command_line.h"
#include "refresh/ending.h"
#include "refresh/rate_codes.h"
#include "refresh/refresh_word.h"
#include "vratetst/decimal.h"
#include "vratetst/measure.h"
#include "vratetst/monitor_limits.h"
#include "vratetst/pattern.h"
#include "vratetst/rate_timing.h"
#include "vratetst/report.h"
#include "vratetst/test_mode.h"

namespace {

const uint16_t SHOW_SECONDS = 10, TRY_SECONDS = 15, ASK_SECONDS = 15;

const ProgramTexts TEXTS = {
    "VRATETST",
    "command line: VRATETST  Res  [Refresh-rate]\n"
    "  Res: 640, 800, 1024 or 1280; Refresh-rate: 0 to 5, as for VRATESET\n"
    "Measures the rate at Res, tries a Refresh-rate (kept on Y); no Res: a report.\n\n",
    "",
};

// The end of a run that measured or tried a rate: the previous word back on the chip when one
// was tried (`tried`), the keys typed meanwhile taken (through the BIOS: DOS would take a
// Ctrl-C among them for a break), the timer and text mode back when the test mode was set,
// and the message.
[[noreturn]] __attribute__((noinline)) void end_test(RefreshState* refresh, const uint16_t* tried, bool test_mode, const char* message,
                           int code)
{
    if (tried != 0)
        write_refresh_word(refresh, *tried);
    forget_keys();
    if (test_mode) {
        stop_stopwatch();
        CpuRegisters r = {};
        r.ax = VIDEO_MODE_TEXT;   // set mode 3: 80x25 colour text
        call_interrupt(INT_VIDEO, &r);
    }
    con_puts(message);
    platform_exit(code);
}

// Before a rate the monitor's EDID says it cannot take: the monitor's range and what the rate
// needs (on two lines for an interlaced rate, whose one line would pass 80 columns), and the
// question. True for Y; anything else, or nothing within 15 seconds, is No. Keys typed ahead
// are dropped after the answer: only a key pressed once the pattern shows may keep such a rate.
__attribute__((noinline)) bool try_it_anyway(const MonitorLimits* monitor, uint16_t field, const RateTiming* timing)
{
    char line[128];
    char* end = append(put_monitor_ranges(append(line, "The monitor takes "), monitor), "; ");
    char* blank = end - 1;
    end = append(put_resolution(end, field), " at ");
    end = append(put_decimal(end, timing->hz, false), timing->interlaced ? " Hz interlaced needs " : " Hz needs ");
    end = append(put_khz(end, timing->horizontal_hz), " kHz.");
    if (timing->interlaced)
        *blank = '\n';   // the longer line: without the break it passes 80 columns
    append(end, "\nTry it anyway (Y/N)?");
    con_puts(line);
    Stopwatch watch;
    start_stopwatch(&watch);
    int key = wait_for_key(&watch, ASK_SECONDS);
    stop_stopwatch();
    forget_keys();
    con_puts("\n");
    return (key | 0x20) == 'y';
}

}  // namespace

int main(int argc, char** argv)
{
    recover_autoexec();   // an update of AUTOEXEC.BAT that was cut short, as VRATESET tidies it
    RefreshState refresh = {};
    unlock_chip();
    identify_chip(&refresh);
    if (refresh.family == Q7_NO_FAMILY)
        end_program(ENDING_NO_CHIP, &TEXTS, refresh.family);
    read_refresh_word(&refresh);
    const uint16_t old_word = refresh.word;
    if (argc == 1) {
        MonitorLimits monitor;
        read_monitor_limits(&monitor);
        print_report(&refresh, &monitor);
        platform_exit(0);
    }
    Ending ending = check_first_argument(argv[1]);
    // The resolution: its field of the refresh word.
    if (ending == ENDING_NONE && (argc > 3 || !all_hex_digits(argv[1])))
        ending = ENDING_BAD_INPUT;
    if (ending != ENDING_NONE)
        end_program(ending, &TEXTS, refresh.family);
    uint16_t field = field_of_resolution(uint16_t(dec_to_int(argv[1])));
    uint16_t rate = 0;
    if (argc == 3 && field < Q7_FIELDS && scan_hex16(argv[2], &rate) != 0 && rate < Q7_RATES &&
        code_of_rate(refresh.family, field, rate) >= 0) {
        // A rate the chip will take: first what the monitor says of it.
        MonitorLimits monitor;
        read_monitor_limits(&monitor);
        RateTiming timing = rate_timing(refresh.family, field, rate);
        // Asked only where the card has a mode to try it in (else it says so below).
        TestMode probe;
        if (!monitor_takes(&monitor, timing.horizontal_hz, timing.hz) && choose_test_mode(&probe, field) == 0 &&
            !try_it_anyway(&monitor, field, &timing))
            end_test(&refresh, 0, false, "Refresh rate not changed.\n", 0);
    }
    // VRATESET RES RATE's checks and messages; it writes the chip.
    ending = argc == 3 ? run_command_line(&refresh, argc, argv) : field == Q7_FIELDS ? ENDING_BAD_INPUT : ENDING_RATE_SET;
    if (ending != ENDING_RATE_SET)
        end_program(ending, &TEXTS, refresh.family);
    const uint16_t* tried = argc == 3 ? &old_word : 0;
    bool interlaced = rate_of_code(refresh.family, field, q7_field_code(refresh.word, field)) == Q7_INTERLACED;

    TestMode mode = {};
    if (const char* problem = choose_test_mode(&mode, field))
        end_test(&refresh, tried, false, problem, 3);   // nothing on the screen changed: text mode as it was
    set_test_mode(&mode);
    Font8x16 font;
    find_font(&font);
    draw_pattern(&mode);
    // "1024x768", then ": 75.0 Hz, 60.0 kHz measured" after it, then the line's end: at most
    // "1280x1024: 6553.5 Hz, 6553.5 kHz measured, interlaced.\n" (56 bytes with its NUL).
    char line[64];
    char* end = put_resolution(line, field);
    draw_text_line(&mode, &font, 0, line, COLOUR_WHITE);
    Stopwatch watch;
    start_stopwatch(&watch);
    uint16_t tenths = measure_refresh(&watch);
    if (tenths == 0)
        end_test(&refresh, tried, true, "No vertical retrace to measure.\n", 3);
    char* measured = append(end, ": ");
    end = append(put_decimal(measured, tenths, true), " Hz, ");
    end = append(put_decimal(end, horizontal_tenths_khz(tenths, lines_a_retrace()), true), " kHz measured");
    if (interlaced)
        end = append(end, ", interlaced");
    draw_text_line(&mode, &font, 1, measured, COLOUR_YELLOW);
    if (tried != 0)
        draw_text_line(&mode, &font, 2, "Y keeps this rate. Any other key, or 15 seconds, goes back.", COLOUR_WHITE);
    int key = wait_for_key(&watch, tried != 0 ? TRY_SECONDS : SHOW_SECONDS);
    if (tried == 0) {
        append(end, ".\n");
        end_test(&refresh, 0, true, line, 0);
    }
    if ((key | 0x20) == 'y') {
        stop_stopwatch();
        // The keys typed after the Y go before the ending: its DOS calls would take a Ctrl-C
        // among them for a break, and end the program as if nothing was kept.
        forget_keys();
        // VRATESET's line: VRATESET runs at boot.
        end_program(update_autoexec("VRATESET", "", refresh.word) ? ENDING_RATE_SET : ENDING_RATE_SET_NOT_RECORDED,
                    &TEXTS, refresh.family);
    }
    end_test(&refresh, tried, true, "Refresh rate not changed.\n", 0);
}
