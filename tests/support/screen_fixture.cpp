/*
 * Drives the selection screen in-process on the emulated machine and checks its pixels. start
 * repeats the program's start-up on a given chip, run_loop replays a headless event script through
 * the selection loop, and the expect_ helpers compare VGA pixels with font glyphs, bevel colours
 * and the check mark.
 */
#include "tests/support/screen_fixture.h"

#include "pc/bios_fonts.h"
#include "refresh/chip.h"
#include "refresh/refresh_word.h"
#include "util/text.h"
#include "vrateset/interaction.h"
#include "vrateset/screen_layout.h"

void ScreenTest::start(const std::string& chip)
{
    install_chip(chip);
    // `refresh` is filled by identification and the word read, and the screen points at it before
    // it is drawn.
    refresh = RefreshState{};
    unlock_chip();
    identify_chip(&refresh);
    read_refresh_word(&refresh);
    screen = SelectionScreen{};
    screen.refresh = &refresh;
    open_screen(&screen);
    draw_screen(&screen);
    mark_current_rates(&screen);
}

uint16_t ScreenTest::run_loop(const std::string& script, size_t* delivered)
{
    std::vector<host::Action> actions;
    std::string error;
    EXPECT_TRUE(host::parse_event_script(script, actions, error)) << error;
    host::HeadlessFrontEnd front_end(actions);
    // Attached only while run_selection runs; front_end is a local, so the pointer is cleared
    // before it goes out of scope.
    machine.front_end = &front_end;
    uint16_t result = run_selection(&screen) == SELECTION_SAVED ? 1 : 0;
    machine.front_end = nullptr;
    if (delivered != nullptr)
        *delivered = front_end.delivered();
    return result;
}

void ScreenTest::expect_text(int x, int y, const std::string& text, int colour) const
{
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (pc::BIOS_FONT_8X8[uint8_t(text[i]) * 8 + r] & (0x80 >> c)) {
                    EXPECT_EQ(at(x + int(i) * 8 + c, y + r), colour)
                        << "'" << text << "' at " << x << "," << y << ": pixel " << c << "," << r << " of '" << text[i]
                        << "'";
                }
}

void ScreenTest::expect_raised(int x1, int y1, int xsize, int ysize) const
{
    int x2 = x1 + xsize, y2 = y1 + ysize;
    // A black ring one pixel outside the box, checked on the top and bottom rows only.
    for (int x = x1 - 1; x <= x2 + 1; ++x) {
        EXPECT_EQ(at(x, y1 - 1), BLACK) << x;
        EXPECT_EQ(at(x, y2 + 1), BLACK) << x;
    }
    EXPECT_EQ(at(x1, y1), WHITE);
    EXPECT_EQ(at(x1 + 3, y1 + 1), WHITE);
    EXPECT_EQ(at(x1 + 1, y1 + 3), WHITE);
    EXPECT_EQ(at(x2 - 3, y2 - 1), DARK_GREY);
    EXPECT_EQ(at(x2 - 1, y2 - 3), DARK_GREY);
    // Where the bevels meet, dark grey wins.
    EXPECT_EQ(at(x2, y1), DARK_GREY);
    EXPECT_EQ(at(x2 - 1, y1 + 1), DARK_GREY);
    EXPECT_EQ(at(x1 + 1, y2 - 1), DARK_GREY);
    EXPECT_EQ(at(x1, y2), DARK_GREY);
    EXPECT_EQ(at(x1 + 2, y1 + 2), GREY);
}

void ScreenTest::expect_pressed(int x1, int y1, int xsize, int ysize) const
{
    int x2 = x1 + xsize, y2 = y1 + ysize;
    EXPECT_EQ(at(x1 - 1, y1 - 1), BLACK);
    EXPECT_EQ(at(x2 + 1, y2 + 1), BLACK);
    EXPECT_EQ(at(x1, y2), DARK_GREY);
    EXPECT_EQ(at(x1, y1), DARK_GREY);
    EXPECT_EQ(at(x2, y1), DARK_GREY);
    EXPECT_EQ(at(x1 + 1, y1 + 1), GREY) << "no light bevel";
    EXPECT_EQ(at(x2, y2), GREY);
}

void ScreenTest::expect_mark(int x, int y) const
{
    int yellow = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            // Set bits must be yellow in all 16 rows; unset bits are checked only in the first 12.
            bool set = CHECK_MARK_GLYPH[r] & (0x80 >> c);
            if (set) {
                EXPECT_EQ(at(x + c, y + r), YELLOW) << "mark at " << x << "," << y;
            } else if (r < 12) {
                EXPECT_NE(at(x + c, y + r), YELLOW) << "mark at " << x << "," << y;
            }
            yellow += set;
        }
    // 34 is the count of set bits in CHECK_MARK_GLYPH, so a changed glyph fails here.
    EXPECT_EQ(yellow, 34);
}

void ScreenTest::expect_no_mark(int x, int y) const
{
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NE(at(x + c, y + r), YELLOW) << "no mark at " << x << "," << y;
}
