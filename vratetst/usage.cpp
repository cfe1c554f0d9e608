// The usage text of VRATETST.
#include "platform/console.h"
#include "vrateset/driver.h"

void disUsg()
{
    con_puts("command line: VRATETST  Res  [Refresh-rate]\n"
             "  Res: 640, 800, 1024 or 1280\n"
             "  Refresh-rate: 0 to 5, as VRATESET Res Refresh-rate takes it\n"
             "Measures the refresh rate at Res. A Refresh-rate is tried first and kept\n"
             "(in AUTOEXEC.BAT too) only when Y is pressed.\n\n");
}
