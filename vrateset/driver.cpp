// Start-up checks and the endings of the program (its usage text is in usage.cpp).
#include "platform/console.h"
#include "platform/interrupts.h"
#include "pc_facts/services.h"
#include "platform/system.h"
#include "platform/text.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"
#include "vrateset/screen.h"

// Only AX is set here; every other input register keeps whatever earlier calls left in `in`, and
// the segment registers come from seg.
void MouseCall(uint16_t function, union REGS* results)
{
    in.x.ax = function;
    int86x(INT_MOUSE, &in, results, &seg);
}

// Example: C:\UTIL\VRATESET.COM gives ppath the whole path and pname VRATESET. The dot is
// overwritten with '\0' in the caller's own string. A path with no backslash after its first
// character leaves pname unchanged.
void FindName(char* ProgName)
{
    // The name follows the last backslash (the first character is never taken for one) and
    // ends at its first dot, so that a dot in a directory name (C:\UTIL.V2\VRATESET.COM) does
    // not cut the path short.
    str_copy(ppath, ProgName, NAME_SIZE);
    for (uint16_t p = str_len(ProgName); p > 1; --p) {
        if (ProgName[p - 1] == '\\') {
            char* name = ProgName + p;
            uint16_t cut = 0;
            while (name[cut] != '\0' && name[cut] != '.')
                ++cut;
            name[cut] = '\0';
            str_copy(pname, name, NAME_SIZE);
            return;
        }
    }
}

// A null argument means none was given. Any argument longer than four characters is refused, since
// neither a four-digit hex word nor a resolution such as 1280 is longer.
void ErrorCheck(const char* arg)
{
    if (arg == 0)
        return;
    if (str_cmp(arg, "/?") == 0 || str_cmp(arg, "-?") == 0 || str_cmp(arg, "/h") == 0 ||
        str_cmp(arg, "-h") == 0)
        leave(STATUS_USAGE);
    if (str_len(arg) > 4)
        leave(STATUS_BAD_INPUT);
}


static const char MOUSE_OR_ARGUMENTS[] = "This program requires that a mouse be installed -or-\n";
static const char RE_RUN[] = "Please re-run with above command line arguments or install a mouse.\n";

void leave(int16_t status)
{
    // The cursor is hidden and text mode is set before anything is printed, so every message lands
    // on a cleared text screen rather than on the graphics page.
    MouseCall(MOUSE_HIDE_CURSOR, &out);
    in.h.ah = VIDEO_SET_MODE;
    in.h.al = VIDEO_MODE_TEXT;   // 80x25 colour text; clears the screen
    int86x(INT_VIDEO, &in, &out, &seg);

    switch (status) {
    case STATUS_BAD_INPUT:
        con_puts("Your input is not valid.\n");
        disUsg();
        platform_exit(3);
    case STATUS_USAGE:
        disUsg();
        platform_exit(0);
    case STATUS_NO_CHIP:
        con_puts("This program requires a Q7 graphics chip.\n");
        platform_exit(3);
    case STATUS_RATE_SET:
        if (AutoexecFailed)
            con_puts("AUTOEXEC.BAT could not be updated.\n");
        con_puts("New refresh rate set.\n");
        // Keys still waiting in the keyboard buffer are read and dropped before exiting.
        while (kb_hit())
            kb_getch();
        platform_exit(2);
    case STATUS_BAD_RATE:
        con_puts("Invalid Refresh Rate for Resolution specified!\n\n");
        con_puts(MOUSE_OR_ARGUMENTS);
        con_puts("command line parameters are specified.\n\n");
        con_puts("For Example:   ");
        con_puts(pname);
        con_puts(" X Y\n\n");
        con_puts("X equals one of the following:\n");
        con_puts(" 640\n 800\n 1024\n 1280\n\n");
        con_puts("Y equals one of the following:\n");
        // Family 0's rate list starts at 56 Hz; every other family's list starts at 60 Hz.
        if (ChipID == 0)
            con_puts(" 0(56hz)\n 1(60Hz)\n 2(70Hz)\n 3(72Hz)\n 4(75Hz)\n 5(Int.)\n\n");
        else
            con_puts(" 0(60hz)\n 1(70Hz)\n 2(72Hz)\n 3(75Hz)\n 4(85Hz)\n 5(Int.)\n\n");
        con_puts(RE_RUN);
        platform_exit(1);
    case STATUS_NO_MOUSE:
        con_puts(MOUSE_OR_ARGUMENTS);
        disUsg();
        con_puts(RE_RUN);
        platform_exit(0);
    // STATUS_NOT_SAVED and any unlisted status exit with code 0 and print nothing.
    default:
        platform_exit(0);
    }
}

