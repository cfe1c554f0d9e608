/*
 * Asks whether to save changes in AUTOEXEC.BAT, in a box drawn over the centre of the graphics
 * page. The area under the box and its shadow is first copied to a heap buffer. When a click lands
 * on Yes, No or Cancel, close shows that button pressed, copies the area back and frees the
 * buffer. Clicks anywhere else are ignored and the wait starts again.
 */
#include "vrateset/dialog.h"

#include "platform/graphics.h"
#include "platform/system.h"
#include "refresh/mouse.h"
#include "vrateset/screen_layout.h"

namespace {

const int16_t CENTRE_X = 320, CENTRE_Y = 240;   // every position is an offset from the page's centre
const int16_t BUTTON_Y = CENTRE_Y + 5, BUTTON_WIDTH = 50, BUTTON_HEIGHT = 20;
const int16_t YES_X = CENTRE_X - 125, NO_X = CENTRE_X - 25, CANCEL_X = CENTRE_X + 75;

// Shows the chosen button pressed, puts back what the dialog covered and frees the buffer.
SaveAnswer close(int16_t button_x, char* buffer, SaveAnswer answer)
{
    draw_pressed_button(button_x, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    put_image(CENTRE_X - 150, CENTRE_Y - 30, buffer, PUT_REPLACE);
    mem_free(buffer);
    return answer;
}

bool on_button(uint16_t x, int16_t button_x)
{
    // Example: YES_X is 195, so an x from 195 to 245 inclusive hits Yes; the caller makes the
    // vertical test.
    return x >= button_x && x <= button_x + BUTTON_WIDTH;
}

}  // namespace

SaveAnswer ask_to_save(const SelectionScreen* screen)
{
    const int16_t x = CENTRE_X, y = CENTRE_Y;
    // The saved rectangle runs from x-150 to x+155 and from y-30 to y+35, so it also takes in the
    // shadow drawn 5 pixels right of and below the box.
    char* buffer = static_cast<char*>(mem_alloc(uint16_t(image_size(0, 0, 305, 75))));
    if (buffer == 0)
        platform_exit(1);   // no message, the graphics page stays, nothing is written
    get_image(x - 150, y - 30, x + 155, y + 35, buffer);

    set_colour(COLOUR_BLACK);
    draw_rectangle(RECTANGLE_FILLED, x - 145, y - 25, x + 155, y + 35);   // shadow
    set_colour(COLOUR_WHITE);
    draw_rectangle(RECTANGLE_FILLED, x - 150, y - 30, x + 150, y + 30);
    set_colour(COLOUR_LIGHT_GREY);
    draw_rectangle(RECTANGLE_BORDER, x - 149, y - 29, x + 149, y + 29);
    draw_small_text(screen, x - 120, y - 20, "Do you wish to save changes in");
    draw_small_text(screen, x - 120, y - 9, "         AUTOEXEC.BAT         ");
    draw_raised_button(YES_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    draw_small_text(screen, x - 112, y + 12, "Yes");
    draw_raised_button(NO_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    draw_small_text(screen, x - 8, y + 12, "No");
    draw_raised_button(CANCEL_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    draw_small_text(screen, x + 78, y + 12, "Cancel");

    while (true) {
        mouse_show();
        MousePresses press;
        do
            press = mouse_left_presses();
        while (press.count == 0);
        // The cursor is hidden before any drawing and shown again only for the next wait.
        mouse_hide();

        if (press.y >= BUTTON_Y && press.y <= BUTTON_Y + BUTTON_HEIGHT) {
            if (on_button(press.x, YES_X))
                return close(YES_X, buffer, SAVE_YES);
            if (on_button(press.x, NO_X))
                return close(NO_X, buffer, SAVE_NO);
            // Only Cancel redraws the Exit button unpressed and leaves the cursor showing, as the
            // caller's loop goes on; Yes and No return with the cursor hidden.
            if (on_button(press.x, CANCEL_X)) {
                close(CANCEL_X, buffer, SAVE_CANCEL);
                draw_exit_button(screen, false);
                mouse_show();
                return SAVE_CANCEL;
            }
        }
    }
}
