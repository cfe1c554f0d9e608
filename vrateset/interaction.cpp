// The event loop of the selection screen: left-button clicks on the rate buttons and on
// Exit, and the Escape key; it ends when the save question is answered Yes or No.
#include "platform/interrupts.h"
#include "pc_facts/services.h"
#include "platform/system.h"
#include "util/beep.h"
#include "util/text.h"
#include "vrateset/chip.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"
#include "vrateset/screen.h"

uint16_t CheckMouse()
{
    MouseCall(MOUSE_RESET, &out);
    if (out.x.ax == 0)
        mouse = 0;
    if (mouse == 0)
        leave(STATUS_NO_MOUSE);

    // Video refresh control: display on; the screen is drawn by now.
    in.h.ah = VIDEO_ALTERNATE_SELECT;
    in.h.al = 0;
    in.h.bl = VIDEO_REFRESH_CONTROL;
    int86x(INT_VIDEO, &in, &out, &seg);

    MouseCall(MOUSE_SHOW_CURSOR, &out);
    in.x.cx = 0;
    in.x.dx = 635;
    MouseCall(MOUSE_LIMIT_X, &out);
    in.x.cx = 0;
    in.x.dx = 475;
    MouseCall(MOUSE_LIMIT_Y, &out);

    unlock_chip();   // the loop's Yes and No write the refresh registers
    return read_mouse() != 0 ? 1 : 0;
}

void w_time(int16_t sec)
{
    stime = clock_seconds();
    do
        etime = clock_seconds();
    while (etime < stime + uint32_t(int32_t(sec)));
}

static bool InBox(uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t right, uint16_t bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Selects grid button (column, row): pressed with a mark, its rate stored, the rest of the
// column raised. A click on the selected button only beeps.
static void ClickGrid(uint16_t column, uint16_t row)
{
    if (ButtonState[row][column] != BUTTON_RAISED) {
        beep();
        return;
    }
    ButtonState[row][column] = BUTTON_SELECTED;
    MarkButton(column, row);
    if (column < FIELDS)   // 1152x864 is shown only
        *RefreshFields[column].index = uint16_t(setting[column][row] << RefreshFields[column].shift);
    for (uint16_t k = 0; k < RATES; ++k) {
        if (k != row && AvailableRefresh[column][k] == 1) {
            ButtonState[k][column] = BUTTON_RAISED;
            button_off(GridX(column), GridY(k), BoxSize, BoxSize);
        }
    }
}

// Yes and No write the chip; returns 1 for Yes, 0 for No, -1 for Cancel.
static int16_t Answer(char answer)
{
    if (answer == 'c')
        return -1;
    Write525b();
    return answer == 's' ? 1 : 0;
}

int16_t read_mouse()
{
    while (true) {
        in.x.bx = MOUSE_LEFT_BUTTON;
        MouseCall(MOUSE_PRESS_DATA, &out);
        if (out.x.bx != 0) {
            uint16_t X = out.x.cx, Y = out.x.dx;
            MouseCall(MOUSE_HIDE_CURSOR, &sav);   // into sav: out keeps the press
            if (InBox(X, Y, EXIT_X, EXIT_Y, EXIT_HIT_END, EXIT_HIT_END)) {
                ExitButton(true);
                w_time(1);
                int16_t result = Answer(AskUser());
                if (result >= 0)
                    return result;
                // Cancel: the same press goes on to the grid scan and lies in no box there.
            }
            for (uint16_t c = 0; c < RESOLUTIONS - 1; ++c)
                for (uint16_t r = 0; r < RATES; ++r)
                    if (AvailableRefresh[c][r] == 1 &&
                        InBox(X, Y, uint16_t(GridX(c)), uint16_t(GridY(r)), uint16_t(GridX(c) + GRID_HIT),
                              uint16_t(GridY(r) + GRID_HIT)))
                        ClickGrid(c, r);
            MouseCall(MOUSE_SHOW_CURSOR, &out);
            continue;
        }

        if (!kb_hit())
            continue;
        int key = kb_getch();
        while (kb_hit())   // Escape only on its own: another Escape among the keys cancels it
            if (kb_getch() == KEY_ESCAPE)
                key = 0;
        if (key != KEY_ESCAPE)
            continue;
        MouseCall(MOUSE_HIDE_CURSOR, &sav);
        int16_t result = Answer(AskUser());
        if (result >= 0)
            return result;
    }
}
