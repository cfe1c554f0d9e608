// The usage text of VRATESET.
#include "platform/console.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

void disUsg()
{
    con_puts("command line: VRATESET  Res  Refreh-rate\n");
    con_puts("  Res is one of the following:\n");
    con_puts("    640 (640x480)\n    800 (800x600)\n    1024(1024x768) \n    1280(1280x1024)\n");
    con_puts("  Refresh-rate is one of the following:\n");
    if (ChipID == 0)
        con_puts("    0 (56hz)\n    1 (60Hz)\n    2 (70Hz)\n    3 (72Hz)\n    4 (75Hz)\n    5 (Int.)\n\n");
    else
        con_puts("    0 (60Hz)\n    1 (70Hz)\n    2 (72Hz)\n    3 (75Hz)\n    4 (85Hz)\n    5 (Int.)\n\n");
}
