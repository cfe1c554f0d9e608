// The save question: "Do you wish to save changes in AUTOEXEC.BAT" with Yes, No and Cancel.
#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "pc_facts/services.h"
#include "platform/system.h"
#include "vrateset/globals.h"
#include "vrateset/screen.h"

// Shows the chosen button pressed, puts back what the dialog covered and frees the buffer.
static char Close(int16_t button_x, char* buffer, char answer)
{
    button_on(button_x, 245, 50, 20);
    _putimage(170, 210, buffer, _GPSET);
    mem_free(buffer);
    return answer;
}

char AskUser()
{
    const int16_t x = 320, y = 240;   // centre of the page; every position is an offset from it

    char* buffer = static_cast<char*>(mem_alloc(uint16_t(_imagesize(0, 0, 305, 75))));
    if (buffer == 0)
        platform_exit(1);   // no message, the graphics page stays, nothing is written
    _getimage(x - 150, y - 30, x + 155, y + 35, buffer);

    _setcolor(0);
    _rectangle(_GFILLINTERIOR, x - 145, y - 25, x + 155, y + 35);   // shadow
    _setcolor(15);
    _rectangle(_GFILLINTERIOR, x - 150, y - 30, x + 150, y + 30);
    _setcolor(GREY);
    _rectangle(_GBORDER, x - 149, y - 29, x + 149, y + 29);
    SmallText(x - 120, y - 20, "Do you wish to save changes in");
    SmallText(x - 120, y - 9, "         AUTOEXEC.BAT         ");
    button_off(x - 125, y + 5, 50, 20);
    SmallText(x - 112, y + 12, "Yes");
    button_off(x - 25, y + 5, 50, 20);
    SmallText(x - 8, y + 12, "No");
    button_off(x + 75, y + 5, 50, 20);
    SmallText(x + 78, y + 12, "Cancel");

    while (true) {
        MouseCall(MOUSE_SHOW_CURSOR, &out);
        do {
            in.x.bx = MOUSE_LEFT_BUTTON;
            MouseCall(MOUSE_PRESS_DATA, &out);
        } while (out.x.bx == 0);
        uint16_t X = out.x.cx, Y = out.x.dx;
        MouseCall(MOUSE_HIDE_CURSOR, &sav);   // into sav: out keeps the press

        if (Y >= y + 5 && Y <= y + 25) {
            if (X >= x - 125 && X <= x - 75)
                return Close(x - 125, buffer, 's');
            if (X >= x - 25 && X <= x + 25)
                return Close(x - 25, buffer, 'e');
            if (X >= x + 75 && X <= x + 125) {
                Close(x + 75, buffer, 'c');
                ExitButton(false);
                MouseCall(MOUSE_SHOW_CURSOR, &out);
                return 'c';
            }
        }
    }
}
