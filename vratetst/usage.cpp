// The usage text of VRATETST.
#include "platform/console.h"
#include "vrateset/driver.h"

// Prints the command line: Res picks the resolution, and Refresh-rate a code tried before
// measuring.
void disUsg()
{
    con_puts("command line: VRATETST  Res  [Refresh-rate]\n"
             "  Res: 640, 800, 1024 or 1280; Refresh-rate: 0 to 5, as for VRATESET\n"
             "Measures the refresh rate at Res; a Refresh-rate is tried first, kept on Y.\n\n");
}
