// The interactive selection screen: not available in this version yet.
#include "platform/console.h"
#include "platform/system.h"
#include "vrateset/screen.h"

uint16_t RunSelectionScreen()
{
    con_printf("The selection screen is not available in this version; use VRATESET Res Rate.\n");
    platform_exit(69);
}
