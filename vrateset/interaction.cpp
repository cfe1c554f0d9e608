#include "vrateset/interaction.h"

#include "pc_facts/services.h"
#include "platform/interrupts.h"
#include "platform/system.h"
#include "refresh/chip.h"
#include "refresh/mouse.h"
#include "refresh/rate_codes.h"
#include "refresh/refresh_word.h"
#include "util/beep.h"
#include "vrateset/dialog.h"
#include "vrateset/screen_layout.h"

namespace {

bool in_box(uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t right, uint16_t bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Selects grid button (column, row): pressed with a mark, its rate the column's, the rest of
// the column raised. A click on the selected button only beeps.
void click_grid(SelectionScreen* screen, uint16_t column, uint16_t row)
{
    if (screen->button[row][column] != BUTTON_RAISED) {
        beep();
        return;
    }
    screen->button[row][column] = BUTTON_SELECTED;
    press_grid_button(screen, column, row);
    if (column < Q7_FIELDS)   // 1152x864 is shown only
        screen->refresh->rate[column] = row;
    for (uint16_t k = 0; k < Q7_RATES; ++k) {
        if (k != row && rate_offered(screen->refresh, column, k)) {
            screen->button[k][column] = BUTTON_RAISED;
            draw_raised_button(grid_x(column), grid_y(k), BUTTON_SIZE, BUTTON_SIZE);
        }
    }
}

// Asks whether to save: Yes and No write the chip and are an answer (`saved` for Yes); Cancel
// is none, and the loop goes on.
bool answered(SelectionScreen* screen, bool* saved)
{
    SaveAnswer save = ask_to_save(screen);
    if (save == SAVE_CANCEL)
        return false;
    write_rates(screen->refresh);
    *saved = save == SAVE_YES;
    return true;
}

// Returns when the save question is answered Yes (true) or No (false).
bool event_loop(SelectionScreen* screen)
{
    bool saved = false;
    while (true) {
        MousePresses press = mouse_left_presses();
        if (press.count != 0) {
            mouse_hide();
            if (in_box(press.x, press.y, EXIT_X, EXIT_Y, EXIT_HIT_END, EXIT_HIT_END)) {
                draw_exit_button(screen, true);
                wait_seconds(1);
                if (answered(screen, &saved))
                    return saved;
                // Cancel: the same press goes on to the grid scan and lies in no box there.
            }
            for (uint16_t c = 0; c < COLUMNS - 1; ++c)
                for (uint16_t r = 0; r < Q7_RATES; ++r)
                    if (rate_offered(screen->refresh, c, r) &&
                        in_box(press.x, press.y, uint16_t(grid_x(c)), uint16_t(grid_y(r)), uint16_t(grid_x(c) + GRID_HIT),
                               uint16_t(grid_y(r) + GRID_HIT)))
                        click_grid(screen, c, r);
            mouse_show();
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
        mouse_hide();
        if (answered(screen, &saved))
            return saved;
    }
}

}  // namespace

Selection run_selection(SelectionScreen* screen)
{
    if (!mouse_reset())
        return SELECTION_NO_MOUSE;

    // Video refresh control: display on; the screen is drawn by now.
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_ALTERNATE_SELECT << 8 | 0);
    r.bx = VIDEO_REFRESH_CONTROL;
    call_interrupt(INT_VIDEO, &r);

    mouse_show();
    mouse_limits(CURSOR_MAX_X, CURSOR_MAX_Y);

    unlock_chip();   // the loop's Yes and No write the refresh registers
    return event_loop(screen) ? SELECTION_SAVED : SELECTION_NOT_SAVED;
}

void wait_seconds(int16_t seconds)
{
    uint32_t start = clock_seconds();
    while (clock_seconds() < start + uint32_t(int32_t(seconds))) {
    }
}
