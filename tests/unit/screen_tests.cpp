// The selection screen's pixels, at the coordinates the layout gives.
#include <gtest/gtest.h>

#include "refresh/rate_codes.h"
#include "tests/support/screen_fixture.h"

// The default chip (family 1): 640x480 at 75 Hz (row 3), 800x600 at 72 Hz (row 2),
// 1024x768 interlaced (row 5), 1280x1024 at 60 Hz (row 0).
TEST_F(ScreenTest, FrameTitleLegendAndExit)
{
    start("family1");
    EXPECT_FALSE(machine.video_bios.display_on) << "drawn blind; the loop switches the display on";
    EXPECT_EQ(at(0, 0), WHITE);
    EXPECT_EQ(at(2, 240), WHITE);
    EXPECT_EQ(at(3, 3), CYAN);
    EXPECT_EQ(at(639, 479), WHITE);
    EXPECT_EQ(at(636, 476), CYAN);

    // Title rule: yellow face rows 76-77 from x 128, black shadow one pixel right and below.
    EXPECT_EQ(at(128, 76), YELLOW);
    EXPECT_EQ(at(128, 78), CYAN);
    EXPECT_EQ(at(129, 78), BLACK);
    EXPECT_EQ(at(448, 77), BLACK);
    EXPECT_EQ(at(448, 78), BLACK);
    EXPECT_EQ(at(447, 77), YELLOW);
    expect_text(340 + 32, 84, "Q7 Version 2.21", BLACK);

    // Legend box with its yellow frame, a crossed-out and a checked sample.
    EXPECT_EQ(at(39, 379), YELLOW);
    EXPECT_EQ(at(601, 461), YELLOW);
    EXPECT_EQ(at(40, 380), CYAN);
    expect_pressed(60, 390, 15, 15);
    expect_text(65, 395, "X", BLACK);
    expect_text(90, 395, "= Not a valid selection", BLACK);
    expect_pressed(60, 420, 15, 15);
    expect_mark(65, 422);
    expect_text(90, 425, "= Refresh Rate Selected", BLACK);

    expect_raised(10, 10, 35, 35);
    expect_text(13, 23, "Exit", BLACK);
}

TEST_F(ScreenTest, LabelsAndHeadingsFollowTheFamily)
{
    const char* headings[] = {" 640x480", " 800x600", "1024x768", "1280x1024", "1152x864 ", "1600x1200"};
    for (const char* chip : {"family0-c0", "family1", "family2", "family3", "family4"}) {
        start(chip);
        const char* const* labels = refresh.family == 0 ? (const char* const[]){"56Hz", "60Hz", "70Hz", "72Hz", "75Hz", "Int."}
                                                : (const char* const[]){"60Hz", "70Hz", "72Hz", "75Hz", "85Hz", "Int."};
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(at(8, grid_y(r)), YELLOW);
            EXPECT_EQ(at(9, grid_y(r) + 1), GREY);
            expect_text(11, 168 + 36 * r, labels[r], BLACK);
        }
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(at(59 + 90 * c, 119), YELLOW);
            expect_text(60 + 90 * c, 128, headings[c], BLACK);
        }
        if (refresh.family == 2) {
            expect_text(170, 363, "56Hz", BLACK);
        } else {   // no extra label: the page shows through where it would be
            for (int y = 363; y < 371; ++y)
                for (int x = 170; x < 202; ++x)
                    EXPECT_EQ(at(x, y), CYAN) << chip << " at " << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, GridShowsOfferedRaisedCrossedOutAndCurrentRates)
{
    start("family1");
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            bool current = (c == 0 && r == 3) || (c == 1 && r == 2) || (c == 2 && r == 5) || (c == 3 && r == 0) ||
                           (c == 4 && r == 0) || (c == 5 && r == 5);
            int x = grid_x(c), y = grid_y(r);
            if (current) {
                expect_pressed(x, y, 15, 15);
                expect_mark(x + 5, y + 2);
            } else if (!rate_offered(&refresh, uint16_t(c), uint16_t(r))) {
                expect_pressed(x, y, 15, 15);
                expect_text(x + 5, y + 5, "X", BLACK);
                EXPECT_EQ(screen.button[r][c], 2);
            } else {
                expect_raised(x, y, 15, 15);
                EXPECT_EQ(screen.button[r][c], 0);
            }
        }
    EXPECT_EQ(screen.button[3][0], 1);
    EXPECT_EQ(screen.button[2][1], 1);
    EXPECT_EQ(screen.button[5][2], 1);
    EXPECT_EQ(screen.button[0][3], 1);
    EXPECT_EQ(screen.button[0][4], 0) << "the fixed 1152x864 mark is drawn only";
    EXPECT_EQ(refresh.rate[0], 3);
    EXPECT_EQ(refresh.rate[1], 2);
    EXPECT_EQ(refresh.rate[2], 5);
    EXPECT_EQ(refresh.rate[3], 0);
}

TEST_F(ScreenTest, FixedMarksOfTheDisplayOnlyColumns)
{
    struct Case {
        const char* chip;
        int row_1152, row_1600;
    };
    for (Case c : {Case{"family0-c0", 1, 5}, Case{"family0-d0", 1, 1}, Case{"family0-e0-f0", 1, 1},
                   Case{"family3", 0, 5}}) {
        start(c.chip);
        expect_mark(450, 162 + 36 * c.row_1152);
        expect_mark(540, 162 + 36 * c.row_1600);
        expect_no_mark(540, 162 + 36 * (c.row_1600 == 5 ? 1 : 5));
    }
}

TEST_F(ScreenTest, ARateTheColumnDoesNotOfferIsShownOnItsFirstOfferedRow)
{
    // Family 4: 1280x1024 code 2 means 72 Hz, which the family does not offer there.
    start("30=e1,2e=35,52=23,41=4d");
    EXPECT_EQ(refresh.family, 4);
    EXPECT_EQ(q7_field_code(refresh.word, 3), 2);
    expect_mark(grid_x(3) + 5, grid_y(0) + 2);
    EXPECT_EQ(screen.button[0][3], 1);
    EXPECT_EQ(refresh.rate[3], 0) << "the rate shown is the one written at the end";
}

// Every family offers a rate in every column, so that the current rate of a column always
// has a row to be marked on.
TEST_F(ScreenTest, EveryColumnOffersARate)
{
    for (int16_t family = 0; family <= 4; ++family)
        for (uint8_t row_1600 : {1, 5}) {
            RefreshState state = {};
            state.family = family;
            state.row_1600 = row_1600;
            for (uint16_t c = 0; c < 6; ++c) {
                int offered = 0;
                for (uint16_t r = 0; r < 6; ++r)
                    offered += rate_offered(&state, c, r);
                EXPECT_GE(offered, 1) << "family " << family << " column " << c;
                if (c == 5) {
                    EXPECT_EQ(offered, 1);
                }
            }
        }
}
