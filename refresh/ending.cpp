/*
 * Ends a program the same way for every Ending: it hides the mouse cursor, sets 80x25 colour text
 * through the video BIOS, prints that ending's message with the caller's ProgramTexts and exits
 * with that ending's code, never returning.
 */
#include "refresh/ending.h"

#include "pc_facts/services.h"
#include "platform/console.h"
#include "platform/interrupts.h"
#include "platform/system.h"
#include "refresh/mouse.h"

namespace {

const char MOUSE_OR_ARGUMENTS[] = "This program requires that a mouse be installed -or-\n";   // also in the bad-rate text
const char RE_RUN[] = "Please re-run with above command line arguments or install a mouse.\n";

void usage(const ProgramTexts* texts)
{
    con_puts(texts->usage);
    con_puts(texts->rate_list);
}

}  // namespace

void end_program(Ending ending, const ProgramTexts* texts, int16_t family)
{
    mouse_hide();
    // Zeroed so that the interrupt gets only AH as set-mode and AL as the text mode, with no stale
    // values in the other registers.
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_SET_MODE << 8 | VIDEO_MODE_TEXT);   // 80x25 colour text; clears the screen
    call_interrupt(INT_VIDEO, &r);

    // Each case ends in platform_exit, which never returns, so no case needs a break; only the
    // not-recorded case falls on into the rate-set text.
    switch (ending) {
    case ENDING_BAD_INPUT:
        con_puts("Your input is not valid.\n");
        usage(texts);
        platform_exit(3);
    case ENDING_USAGE:
        usage(texts);
        platform_exit(0);
    case ENDING_NO_CHIP:
        con_puts("This program requires a Q7 graphics chip.\n");
        platform_exit(3);
    case ENDING_RATE_SET_NOT_RECORDED:
        con_puts("AUTOEXEC.BAT could not be updated.\n");
        [[fallthrough]];
    case ENDING_RATE_SET:
        con_puts("New refresh rate set.\n");
        // Keys still waiting are drained here, so that none of them reaches the command line after
        // the program ends.
        while (kb_hit())
            kb_getch();
        platform_exit(2);
    case ENDING_BAD_RATE:
        con_puts("Invalid Refresh Rate for Resolution specified!\n\n"
                 "This program requires that a mouse be installed -or-\n"
                 "command line parameters are specified.\n\n"
                 "For Example:   ");
        con_puts(texts->name);
        con_puts(" X Y\n\n"
                 "X equals one of the following:\n"
                 " 640\n 800\n 1024\n 1280\n\n"
                 "Y equals one of the following:\n");
        // Family 0's list starts at 56 Hz; every other family's runs from 60 Hz to 85 Hz, and both
        // lists end with rate 5 interlaced.
        if (family == 0)
            con_puts(" 0(56hz)\n 1(60Hz)\n 2(70Hz)\n 3(72Hz)\n 4(75Hz)\n 5(Int.)\n\n");
        else
            con_puts(" 0(60hz)\n 1(70Hz)\n 2(72Hz)\n 3(75Hz)\n 4(85Hz)\n 5(Int.)\n\n");
        con_puts(RE_RUN);
        platform_exit(1);
    case ENDING_NO_MOUSE:
        con_puts(MOUSE_OR_ARGUMENTS);
        usage(texts);
        con_puts(RE_RUN);
        platform_exit(0);
    default:
        platform_exit(0);
    }
}
