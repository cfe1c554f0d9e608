// The selection screen: title, Exit button, rate labels, resolution headings, the 6x6 grid
// of rate buttons, the legend; check marks on the current rates.
#include "vrateset/screen_layout.h"

#include "pc_facts/services.h"
#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "refresh/rate_codes.h"
#include "refresh/version.h"

void draw_small_text(const SelectionScreen* screen, int16_t x, int16_t y, const char* text)
{
    draw_text(&screen->fonts, x, y, text, COLOUR_BLACK, 1, SMALL_FONT_HEIGHT);
}

void press_grid_button(const SelectionScreen*, uint16_t column, uint16_t row)
{
    draw_pressed_button(grid_x(column), grid_y(row), BUTTON_SIZE, BUTTON_SIZE);
    draw_check_mark(int16_t(grid_x(column) + 5), int16_t(grid_y(row) + 2), COLOUR_YELLOW);
}

void open_screen(SelectionScreen* screen)
{
    set_video_mode(VIDEO_MODE_VGA16);
    // Video refresh control: display off while the screen is drawn.
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_ALTERNATE_SELECT << 8 | 1);
    r.bx = VIDEO_REFRESH_CONTROL;
    call_interrupt(INT_VIDEO, &r);
    find_bios_fonts(&screen->fonts);
}

void draw_exit_button(const SelectionScreen* screen, bool pressed)
{
    if (pressed)
        draw_pressed_button(EXIT_X, EXIT_Y, EXIT_SIZE, EXIT_SIZE);
    else
        draw_raised_button(EXIT_X, EXIT_Y, EXIT_SIZE, EXIT_SIZE);
    draw_small_text(screen, EXIT_X + 3, EXIT_Y + 13, "Exit");
}

// A light grey face from (x1, y1) to (x2, y2) in a one-pixel black outline.
static void button_face(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    set_colour(COLOUR_BLACK);
    draw_rectangle(RECTANGLE_FILLED, int16_t(x1 - 1), int16_t(y1 - 1), int16_t(x2 + 1), int16_t(y2 + 1));
    set_colour(COLOUR_LIGHT_GREY);
    draw_rectangle(RECTANGLE_FILLED, x1, y1, x2, y2);
}

void draw_raised_button(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize)
{
    int16_t x2 = int16_t(x1 + xsize), y2 = int16_t(y1 + ysize);
    button_face(x1, y1, x2, y2);
    // Light bevel: top two rows, left two columns.
    set_colour(COLOUR_WHITE);
    move_to(x1, y2);
    line_to(x1, y1);
    line_to(x2, y1);
    line_to(int16_t(x2 - 1), int16_t(y1 + 1));
    line_to(int16_t(x1 + 1), int16_t(y1 + 1));
    line_to(int16_t(x1 + 1), int16_t(y2 - 1));
    line_to(x1, y2);
    flood_fill(int16_t(x1 + 3), int16_t(y1 + 1), COLOUR_WHITE);   // seeded on its own border: paints nothing
    // Dark bevel: bottom two rows, right two columns.
    set_colour(COLOUR_DARK_GREY);
    move_to(x1, y2);
    line_to(x2, y2);
    line_to(x2, y1);
    line_to(int16_t(x2 - 1), int16_t(y1 + 1));
    line_to(int16_t(x2 - 1), int16_t(y2 - 1));
    line_to(int16_t(x1 + 1), int16_t(y2 - 1));
    line_to(x1, y2);
    flood_fill(int16_t(x1 + 1), int16_t(y2 - 1), COLOUR_DARK_GREY);   // likewise
}

void draw_pressed_button(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize)
{
    int16_t x2 = int16_t(x1 + xsize), y2 = int16_t(y1 + ysize);
    button_face(x1, y1, x2, y2);
    // A one-pixel shadow down the left edge and along the top.
    set_colour(COLOUR_DARK_GREY);
    move_to(x1, y2);
    line_to(x1, y1);
    line_to(x2, y1);
}

void draw_screen(SelectionScreen* screen)
{
    const RefreshState* refresh = screen->refresh;
    set_colour(COLOUR_WHITE);
    draw_rectangle(RECTANGLE_FILLED, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    set_colour(PAGE_COLOUR);
    draw_rectangle(RECTANGLE_FILLED, BORDER_WIDTH, BORDER_WIDTH, SCREEN_WIDTH - 1 - BORDER_WIDTH,
                   SCREEN_HEIGHT - 1 - BORDER_WIDTH);

    // Legend
    set_colour(COLOUR_YELLOW);
    draw_rectangle(RECTANGLE_FILLED, 39, 379, 601, 461);
    set_colour(PAGE_COLOUR);
    draw_rectangle(RECTANGLE_FILLED, 40, 380, 600, 460);
    draw_pressed_button(60, 390, BUTTON_SIZE, BUTTON_SIZE);
    draw_small_text(screen, 65, 395, "X");
    draw_small_text(screen, 90, 395, "= Not a valid selection");
    draw_pressed_button(60, 420, BUTTON_SIZE, BUTTON_SIZE);
    draw_check_mark(65, 422, COLOUR_YELLOW);
    draw_small_text(screen, 90, 425, "= Refresh Rate Selected");

    draw_exit_button(screen, false);

    // Title and its rule, each with a black shadow one pixel right and below.
    draw_text(&screen->fonts, 81, 51, "    Refresh Rate Utility", COLOUR_BLACK, 2, 16);
    draw_text(&screen->fonts, 80, 50, "    Refresh Rate Utility", COLOUR_YELLOW, 2, 16);
    static const char rule[] = "   \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xC4";
    draw_text(&screen->fonts, 81, 63, rule, COLOUR_BLACK, 2, 16);
    draw_text(&screen->fonts, 80, 62, rule, COLOUR_YELLOW, 2, 16);
    draw_small_text(screen, 340, 84, "    Q7 Version " VRATESET_VERSION);

    // Rate labels at the left of the grid.
    set_colour(COLOUR_YELLOW);
    for (uint16_t r = 0; r < Q7_RATES; ++r)
        draw_rectangle(RECTANGLE_FILLED, 8, grid_y(r), 44, int16_t(grid_y(r) + 20));
    set_colour(COLOUR_LIGHT_GREY);
    for (uint16_t r = 0; r < Q7_RATES; ++r)
        draw_rectangle(RECTANGLE_FILLED, 9, int16_t(grid_y(r) + 1), 43, int16_t(grid_y(r) + 19));
    static const char* const labels_family0[Q7_RATES] = {"56Hz", "60Hz", "70Hz", "72Hz", "75Hz", "Int."};
    static const char* const labels[Q7_RATES] = {"60Hz", "70Hz", "72Hz", "75Hz", "85Hz", "Int."};
    for (uint16_t r = 0; r < Q7_RATES; ++r)
        draw_small_text(screen, 11, int16_t(168 + 36 * r), refresh->family == 0 ? labels_family0[r] : labels[r]);

    // Resolution headings over the grid.
    set_colour(COLOUR_YELLOW);
    for (uint16_t c = 0; c < COLUMNS; ++c)
        draw_rectangle(RECTANGLE_FILLED, int16_t(59 + 90 * c), 119, int16_t(131 + 90 * c), 141);
    set_colour(COLOUR_LIGHT_GREY);
    for (uint16_t c = 0; c < COLUMNS; ++c)
        draw_rectangle(RECTANGLE_FILLED, int16_t(60 + 90 * c), 120, int16_t(130 + 90 * c), 140);
    static const char* const headings[COLUMNS] = {" 640x480", " 800x600", "1024x768", "1280x1024", "1152x864 ",
                                                   "1600x1200"};
    for (uint16_t c = 0; c < COLUMNS; ++c)
        draw_small_text(screen, int16_t(60 + 90 * c), 128, headings[c]);

    for (uint16_t c = 0; c < COLUMNS; ++c)
        for (uint16_t r = 0; r < Q7_RATES; ++r)
            draw_raised_button(grid_x(c), grid_y(r), BUTTON_SIZE, BUTTON_SIZE);

    // Rates the chip family does not offer: pressed, crossed out, never selectable.
    for (uint16_t c = 0; c < COLUMNS; ++c)
        for (uint16_t r = 0; r < Q7_RATES; ++r) {
            screen->button[r][c] = BUTTON_RAISED;
            if (!rate_offered(refresh, c, r)) {
                draw_pressed_button(grid_x(c), grid_y(r), BUTTON_SIZE, BUTTON_SIZE);
                draw_small_text(screen, int16_t(grid_x(c) + 5), int16_t(grid_y(r) + 5), "X");
                screen->button[r][c] = BUTTON_NOT_OFFERED;
            }
        }

    if (refresh->family == 2)
        draw_small_text(screen, 170, 363, "56Hz");   // below the 800x600 interlaced button
}

void mark_current_rates(SelectionScreen* screen)
{
    RefreshState* refresh = screen->refresh;
    rates_from_word(refresh);
    for (uint16_t column = 0; column < Q7_FIELDS; ++column) {
        uint16_t row = refresh->rate[column];
        if (!rate_offered(refresh, column, row)) {   // not offered: the first offered rate instead
            for (uint16_t r = 0; r < Q7_RATES; ++r)
                if (rate_offered(refresh, column, r)) {
                    row = r;
                    break;
                }
        }
        refresh->rate[column] = row;
        screen->button[row][column] = BUTTON_SELECTED;
        press_grid_button(screen, column, row);
    }

    // The display-only columns get a fixed mark: 1152x864 on its 60 Hz row, 1600x1200 on row_1600.
    press_grid_button(screen, COLUMN_1152, refresh->family >= 1 ? 0 : 1);
    press_grid_button(screen, COLUMN_1600, refresh->row_1600);
}
