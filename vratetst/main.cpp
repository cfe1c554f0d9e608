// VRATETST's start-up and endings. "VRATETST Res" measures the refresh rate the monitor gets
// at Res; "VRATETST Res Rate" first sets Rate for Res as VRATESET Res Rate does, then asks
// whether to keep it: Y keeps it (and records it in AUTOEXEC.BAT as VRATESET would), anything
// else, or 15 seconds, puts the previous rate back.
#include "pc_facts/services.h"
#include "platform/console.h"
#include "platform/interrupts.h"
#include "platform/system.h"
#include "platform/text.h"
#include "util/text.h"
#include "vrateset/chip.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"
#include "vratetst/vratetst.h"

namespace {

const uint8_t TEXT_YELLOW = 14, TEXT_WHITE = 15;   // the standard colours; the program's globals are VRATESET's
const uint16_t SHOW_SECONDS = 10, TRY_SECONDS = 15;

PROGRAM_STATE uint16_t OldWord;   // the refresh word before anything was tried
PROGRAM_STATE bool Trying;                // a rate was given: it goes back unless kept

// The end: the previous rate back if one was being tried, the timer and text mode back when
// the test mode was set, and the message.
[[noreturn]] void End(const char* message, int code, bool test_mode)
{
    if (Trying) {
        UpDate52(OldWord);
    }
    ForgetKeys();   // through the BIOS: DOS would take a Ctrl-C among them for a break
    if (test_mode) {
        TimerStop();
        CpuRegisters r = {};
        r.ax = VIDEO_MODE_TEXT;   // set mode 3: 80x25 colour text
        Interrupt(INT_VIDEO, r);
    }
    con_puts(message);
    platform_exit(code);
}

}  // namespace

char* Append(char* out, const char* text)
{
    while (*text != '\0')
        *out++ = *text++;
    *out = '\0';
    return out;
}

char* PutDecimal(char* out, uint16_t value, bool tenths)
{
    uint16_t high = uint16_t(value / 10);
    if (high != 0 || tenths)
        out = PutDecimal(out, high, false);
    if (tenths)
        *out++ = '.';
    *out++ = char('0' + value % 10);
    *out = '\0';
    return out;
}

int main(int argc, char** argv)
{
    RecoverAutoexec();   // an update of AUTOEXEC.BAT that was cut short, as VRATESET tidies it
    Append(pname, "VRATETST");   // the name its messages give
    unlock_chip();
    ChipID = CheckID();
    if (ChipID == -1)
        leave(STATUS_NO_CHIP);
    if (argc == 1)
        leave(STATUS_USAGE);
    ErrorCheck(argv[1]);
    if (argc > 3)
        leave(STATUS_BAD_INPUT);
    ReadReg52();
    OldWord = R525b;

    // The resolution: its column of the refresh word.
    for (uint16_t i = 0; argv[1][i] != '\0'; ++i)
        TestDigit(argv[1][i]);
    uint16_t column = FieldOf(uint16_t(dec_to_int(argv[1])));
    if (argc == 3)
        CheckArguments(argc, argv);   // VRATESET RES RATE's checks and messages; writes the chip
    else if (column == FIELDS)
        leave(STATUS_BAD_INPUT);
    Trying = argc == 3;
    bool interlaced = GetR(uint16_t((R525b >> RefreshFields[column].shift) & 7), column) == 5;

    if (const char* problem = ChooseMode(column))
        End(problem, 3, false);   // nothing on the screen changed: text mode as it was
    SetTestMode();
    FindFont();
    DrawPattern();
    // "1024x768", then ": 75.0 Hz measured" after it, then the line's end.
    char line[48];
    char* end = PutDecimal(line, uint16_t(ModeWidth), false);
    *end++ = 'x';
    end = PutDecimal(end, uint16_t(ModeHeight), false);
    DrawLine(0, line, TEXT_WHITE);
    TimerStart();
    uint16_t tenths = MeasureRefresh();
    if (tenths == 0)
        End("No vertical retrace to measure.\n", 3, true);
    char* measured = Append(end, ": ");
    end = Append(PutDecimal(measured, tenths, true), " Hz measured");
    if (interlaced)
        end = Append(end, ", interlaced");
    DrawLine(1, measured, TEXT_YELLOW);
    if (Trying)
        DrawLine(2, "Y keeps this rate. Any other key, or 15 seconds, goes back.", TEXT_WHITE);
    int key = WaitForKey(Trying ? TRY_SECONDS : SHOW_SECONDS);
    if (!Trying) {
        Append(end, ".\n");
        End(line, 0, true);
    }
    if ((key | 0x20) == 'y') {
        TimerStop();
        // The keys typed after the Y go before the ending: leave's DOS calls would take a Ctrl-C
        // among them for a break, and end the program as if nothing was kept.
        ForgetKeys();
        Append(pname, "VRATESET");   // VRATESET's line: VRATESET runs at boot
        ReadWriteAutoexec();
        leave(STATUS_RATE_SET);
    }
    End("Refresh rate not changed.\n", 0, true);
}
