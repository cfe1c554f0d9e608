// The selection screen: title, Exit button, rate labels, resolution headings, the 6x6 grid
// of rate buttons, the legend; check marks on the current rates.
#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "util/text.h"
#include "vrateset/chip.h"
#include "vrateset/globals.h"
#include "vrateset/screen.h"
#include "vrateset/version.h"

static const int16_t DARK_GREY = 8;

void SmallText(int16_t x, int16_t y, const char* text)
{
    dsp_str(x, y, text, BLACK, 1, BoxFont);
}

static void Mark(int16_t x, int16_t y)
{
    dsp_mark(x, y, GLYPH_CHECK_MARK, YELLOW);
}

void MarkButton(uint16_t column, uint16_t row)
{
    button_on(GridX(column), GridY(row), BoxSize, BoxSize);
    Mark(int16_t(GridX(column) + 5), int16_t(GridY(row) + 2));
}

void SetVideo()
{
    _setvideomode(_VRES16COLOR);
    // Video refresh control: display off while the screen is drawn.
    in.h.ah = VIDEO_ALTERNATE_SELECT;
    in.h.al = 1;
    in.h.bl = VIDEO_REFRESH_CONTROL;
    int86x(INT_VIDEO, &in, &out, &seg);
    get_font_offset();
}

void InitialButtonStates()
{
    for (uint16_t row = 0; row < RATES; ++row)
        for (uint16_t column = 0; column < RESOLUTIONS; ++column)
            ButtonState[row][column] = BUTTON_RAISED;
}

void ExitButton(bool pressed)
{
    if (pressed)
        button_on(EXIT_X, EXIT_Y, EXIT_SIZE, EXIT_SIZE);
    else
        button_off(EXIT_X, EXIT_Y, EXIT_SIZE, EXIT_SIZE);
    SmallText(EXIT_X + 3, EXIT_Y + 13, "Exit");
}

// A grey face from (x1, y1) to (x2, y2) in a one-pixel black outline.
static void ButtonFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    _setcolor(BLACK);
    _rectangle(_GFILLINTERIOR, int16_t(x1 - 1), int16_t(y1 - 1), int16_t(x2 + 1), int16_t(y2 + 1));
    _setcolor(GREY);
    _rectangle(_GFILLINTERIOR, x1, y1, x2, y2);
}

void button_off(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize)
{
    int16_t x2 = int16_t(x1 + xsize), y2 = int16_t(y1 + ysize);
    ButtonFace(x1, y1, x2, y2);
    // Light bevel: top two rows, left two columns.
    _setcolor(WHITE);
    _moveto(x1, y2);
    _lineto(x1, y1);
    _lineto(x2, y1);
    _lineto(int16_t(x2 - 1), int16_t(y1 + 1));
    _lineto(int16_t(x1 + 1), int16_t(y1 + 1));
    _lineto(int16_t(x1 + 1), int16_t(y2 - 1));
    _lineto(x1, y2);
    _floodfill(int16_t(x1 + 3), int16_t(y1 + 1), WHITE);   // seeded on its own border: paints nothing
    // Dark bevel: bottom two rows, right two columns.
    _setcolor(DARK_GREY);
    _moveto(x1, y2);
    _lineto(x2, y2);
    _lineto(x2, y1);
    _lineto(int16_t(x2 - 1), int16_t(y1 + 1));
    _lineto(int16_t(x2 - 1), int16_t(y2 - 1));
    _lineto(int16_t(x1 + 1), int16_t(y2 - 1));
    _lineto(x1, y2);
    _floodfill(int16_t(x1 + 1), int16_t(y2 - 1), DARK_GREY);   // likewise
}

void button_on(int16_t x1, int16_t y1, int16_t xsize, int16_t ysize)
{
    int16_t x2 = int16_t(x1 + xsize), y2 = int16_t(y1 + ysize);
    ButtonFace(x1, y1, x2, y2);
    // A one-pixel shadow down the left edge and along the top.
    _setcolor(DARK_GREY);
    _moveto(x1, y2);
    _lineto(x1, y1);
    _lineto(x2, y1);
}

void draw_screen()
{
    _setcolor(WHITE);
    _rectangle(_GFILLINTERIOR, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    _setcolor(NEWBLUE);
    _rectangle(_GFILLINTERIOR, 3, 3, 636, 476);

    // Legend
    _setcolor(YELLOW);
    _rectangle(_GFILLINTERIOR, 39, 379, 601, 461);
    _setcolor(NEWBLUE);
    _rectangle(_GFILLINTERIOR, 40, 380, 600, 460);
    button_on(60, 390, BoxSize, BoxSize);
    SmallText(65, 395, "X");
    SmallText(90, 395, "= Not a valid selection");
    button_on(60, 420, BoxSize, BoxSize);
    Mark(65, 422);
    SmallText(90, 425, "= Refresh Rate Selected");

    ExitButton(false);

    // Title and its rule, each with a black shadow one pixel right and below.
    dsp_str(81, 51, "    Refresh Rate Utility", BLACK, 2, 16);
    dsp_str(80, 50, "    Refresh Rate Utility", YELLOW, 2, 16);
    static const char rule[] = "   \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xC4";
    dsp_str(81, 63, rule, BLACK, 2, 16);
    dsp_str(80, 62, rule, YELLOW, 2, 16);
    SmallText(340, 84, "    Q7 Version " VRATESET_VERSION);

    // Rate labels at the left of the grid.
    _setcolor(YELLOW);
    for (int16_t r = 0; r < RATES; ++r)
        _rectangle(_GFILLINTERIOR, 8, GridY(r), 44, int16_t(GridY(r) + 20));
    _setcolor(GREY);
    for (int16_t r = 0; r < RATES; ++r)
        _rectangle(_GFILLINTERIOR, 9, int16_t(GridY(r) + 1), 43, int16_t(GridY(r) + 19));
    static const char* const labels0[RATES] = {"56Hz", "60Hz", "70Hz", "72Hz", "75Hz", "Int."};
    static const char* const labels[RATES] = {"60Hz", "70Hz", "72Hz", "75Hz", "85Hz", "Int."};
    for (int16_t r = 0; r < RATES; ++r)
        SmallText(11, int16_t(168 + 36 * r), ChipID == 0 ? labels0[r] : labels[r]);

    // Resolution headings over the grid.
    _setcolor(YELLOW);
    for (int16_t c = 0; c < RESOLUTIONS; ++c)
        _rectangle(_GFILLINTERIOR, int16_t(59 + 90 * c), 119, int16_t(131 + 90 * c), 141);
    _setcolor(GREY);
    for (int16_t c = 0; c < RESOLUTIONS; ++c)
        _rectangle(_GFILLINTERIOR, int16_t(60 + 90 * c), 120, int16_t(130 + 90 * c), 140);
    static const char* const headings[RESOLUTIONS] = {" 640x480", " 800x600", "1024x768", "1280x1024", "1152x864 ",
                                                      "1600x1200"};
    for (int16_t c = 0; c < RESOLUTIONS; ++c)
        SmallText(int16_t(60 + 90 * c), 128, headings[c]);

    for (uint16_t c = 0; c < RESOLUTIONS; ++c)
        for (uint16_t r = 0; r < RATES; ++r)
            button_off(GridX(c), GridY(r), BoxSize, BoxSize);

    InitialButtonStates();
    // Rates the chip family does not offer: pressed, crossed out, never selectable.
    for (uint16_t c = 0; c < RESOLUTIONS; ++c)
        for (uint16_t r = 0; r < RATES; ++r)
            if (AvailableRefresh[c][r] == 0) {
                button_on(GridX(c), GridY(r), BoxSize, BoxSize);
                SmallText(int16_t(GridX(c) + 5), int16_t(GridY(r) + 5), "X");
                ButtonState[r][c] = BUTTON_NOT_OFFERED;
            }

    if (ChipID == 2)
        SmallText(170, 363, "56Hz");   // below the 800x600 interlaced button
}

// Marks the current rate of a register-backed column; returns the row marked.
static uint16_t MarkCurrent(uint16_t column, uint16_t* field, uint16_t shift)
{
    *field = uint16_t(*field >> shift);
    uint16_t row = GetR(*field, column);
    if (AvailableRefresh[column][row] == 0) {   // not offered: the first offered rate instead
        for (uint16_t r = 0; r < RATES; ++r)
            if (AvailableRefresh[column][r] != 0) {
                row = r;
                break;
            }
    }
    ButtonState[row][column] = BUTTON_SELECTED;
    MarkButton(column, row);
    return row;
}

void PutCheckMarks()
{
    for (uint16_t column = 0; column < FIELDS; ++column)
        *RefreshFields[column].index = MarkCurrent(column, RefreshFields[column].code, RefreshFields[column].shift);

    // The display-only columns get a fixed mark: 1152x864 on its 60 Hz row, 1600x1200 on CHIP.
    MarkButton(4, ChipID >= 1 ? 0 : 1);
    MarkButton(5, CHIP);

    for (uint16_t column = 0; column < FIELDS; ++column)
        *RefreshFields[column].index = uint16_t(*RefreshFields[column].index << RefreshFields[column].shift);
}
