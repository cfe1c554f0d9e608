// The event loop and the save dialog, driven in-process by event scripts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/picture.h"
#include "tests/support/screen_fixture.h"
#include "vrateset/dialog.h"

namespace {
// Clicks, as script text: grid button (column, row) at its face, the dialog's buttons.
std::string grid(int column, int row, int dx = 5, int dy = 5)
{
    return "click " + std::to_string(85 + 90 * column + dx) + " " + std::to_string(160 + 36 * row + dy);
}
const std::string EXIT = "click 20 20", YES = "click 210 250", NO = "click 310 250", CANCEL = "click 410 250";
}  // namespace

class InteractionTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        start("family1");   // 640 row 3, 800 row 2, 1024 row 5, 1280 row 0 selected
    }
    int selected_row(int column) const
    {
        int row = -1, count = 0;
        for (int r = 0; r < 6; ++r)
            if (screen.button[r][column] == 1) {
                row = r;
                ++count;
            }
        return count == 1 ? row : -count;
    }
};

TEST_F(InteractionTest, SelectingARateThenNoWritesTheChipOnly)
{
    EXPECT_EQ(run_loop(grid(0, 0) + "; " + EXIT + "; " + NO), 0);
    EXPECT_EQ(refresh.rate[0], 0);
    EXPECT_EQ(selected_row(0), 0);
    expect_raised(grid_x(0), grid_y(3), 15, 15);
    expect_mark(grid_x(0) + 5, grid_y(0) + 2);
    // Written: 640x480 code 0; the others as they were read (800 code 2, 1024 code 0, 1280 code 4).
    EXPECT_EQ(reg(0x52), 0x07 | (2 << 7 & 0x80) | (0 << 4));
    EXPECT_EQ(refresh.word, (4 << 13) | (0 << 10) | (2 << 7) | (0 << 4) | 7);
    EXPECT_EQ(reg(0x41), refresh.word >> 8);
    EXPECT_TRUE(machine.video_bios.display_on);
}

TEST_F(InteractionTest, ColumnsStoreTheirRowAtTheirFieldPosition)
{
    EXPECT_EQ(run_loop(grid(3, 3) + "; " + grid(1, 4) + "; key esc; " + YES), 1);
    EXPECT_EQ(refresh.rate[3], 3);
    EXPECT_EQ(refresh.rate[1], 4);
    EXPECT_EQ(refresh.rate[0], 3) << "other columns untouched";
    EXPECT_EQ(selected_row(3), 3);
    EXPECT_EQ(selected_row(1), 4);
    EXPECT_EQ(refresh.word >> 13, 6) << "family 1 writes 75 Hz at 1280x1024 as code 6";
}

TEST_F(InteractionTest, ClickOnTheSelectedRateOnlyBeeps)
{
    auto planes = machine.vga.planes;
    EXPECT_EQ(run_loop(grid(0, 3) + "; key esc; " + NO), 0);
    ASSERT_EQ(machine.speaker.tones.size(), 1u);
    EXPECT_EQ(machine.speaker.tones[0].length_us, 60001u);
    EXPECT_EQ(selected_row(0), 3);
    EXPECT_EQ(machine.vga.planes, planes);
}

TEST_F(InteractionTest, CrossedOutButtonsAndThe1600x1200ColumnIgnoreClicks)
{
    auto planes = machine.vga.planes;
    // The offered 1600x1200 rate twice: with a hit box, the second click would beep.
    EXPECT_EQ(run_loop(grid(0, 1) + "; " + grid(5, 5) + "; " + grid(5, 5) + "; " + grid(5, 0) + "; key esc; " + NO), 0);
    EXPECT_TRUE(machine.speaker.tones.empty());
    EXPECT_EQ(screen.button[1][0], 2);
    EXPECT_EQ(machine.vga.planes, planes);
    EXPECT_EQ(refresh.rate[0], 3);
}

TEST_F(InteractionTest, The1152x864ColumnChangesLookButNoRate)
{
    EXPECT_EQ(run_loop(grid(4, 0) + "; " + grid(4, 0) + "; key esc; " + NO), 0);
    EXPECT_EQ(screen.button[0][4], 1);
    EXPECT_EQ(machine.speaker.tones.size(), 1u) << "the first click selects, the second beeps";
    EXPECT_EQ(refresh.rate[0], 3);
    EXPECT_EQ(refresh.rate[1], 2);
    EXPECT_EQ(refresh.rate[2], 5);
    EXPECT_EQ(refresh.rate[3], 0);
}

TEST_F(InteractionTest, HitBoxesReachFivePixelsBeyondTheFace)
{
    // (105 + 90c, 180 + 36r) still hits; one pixel left of the face does not.
    EXPECT_EQ(run_loop(grid(1, 0, 20, 20) + "; " + grid(1, 3, -1, 5) + "; " + grid(2, 3, 5, -1) + "; key esc; " + NO),
              0);
    EXPECT_EQ(selected_row(1), 0);
    EXPECT_EQ(selected_row(2), 5);
}

TEST_F(InteractionTest, ExitBoxEndsAtFifty)
{
    size_t delivered = 0;
    EXPECT_EQ(run_loop("click 51 50; " + NO + "; key esc; " + NO, &delivered), 0);
    EXPECT_EQ(delivered, 4u) << "(51, 50) missed the Exit button";
    EXPECT_EQ(run_loop("click 50 50; " + NO + "; key esc; " + NO, &delivered), 0);
    EXPECT_EQ(delivered, 2u);
}

TEST_F(InteractionTest, EscapeOpensTheDialogOnlyWithoutAnotherEscape)
{
    // Two Escapes at once: no dialog, so the click selects a rate before Escape and No.
    machine.keyboard.press(27);
    machine.keyboard.press(27);
    EXPECT_EQ(run_loop(grid(0, 0) + "; key esc; " + NO), 0);
    EXPECT_EQ(refresh.rate[0], 0);

    // Escape followed by another key: the dialog opens at once and takes the first click.
    native::reset_program_state();
    start("family1");
    machine.keyboard.press(27);
    machine.keyboard.press('a');
    size_t delivered = 0;
    EXPECT_EQ(run_loop(NO + "; " + grid(0, 0) + "; key esc; " + NO, &delivered), 0);
    EXPECT_EQ(delivered, 1u);
    EXPECT_EQ(refresh.rate[0], 3);
}

TEST_F(InteractionTest, CancelKeepsTheSelectionsForALaterAnswer)
{
    EXPECT_EQ(run_loop(grid(2, 0) + "; " + EXIT + "; " + CANCEL + "; " + grid(3, 2) + "; key esc; " + YES), 1);
    EXPECT_EQ(selected_row(2), 0);
    EXPECT_EQ(selected_row(3), 2);
    EXPECT_EQ((refresh.word >> 10) & 7, 2) << "1024x768 at 60 Hz: family 1 code 2";
    EXPECT_EQ(refresh.word >> 13, 5) << "1280x1024 at 72 Hz: family 1 code 5";
}

TEST_F(InteractionTest, KeysTypedWhileTheDialogIsOpenWaitForTheLoop)
{
    // The second Escape comes while the dialog is open; after Cancel it opens the dialog again.
    size_t delivered = 0;
    EXPECT_EQ(run_loop("key esc; key esc; " + CANCEL + "; " + NO, &delivered), 0);
    EXPECT_EQ(delivered, 4u);
}

TEST_F(InteractionTest, TheDialogRestoresWhatItCovered)
{
    auto planes = machine.vga.planes;
    EXPECT_EQ(run_loop(EXIT + "; click 100 100; click 194 250; click 446 250; click 300 244; " + CANCEL +
                       "; key esc; click 345 265"),
              0);
    EXPECT_EQ(machine.vga.planes, planes) << "after Cancel the Exit button is raised again, as it was";
}

namespace {
// Takes the picture when the dialog first waits, then answers it.
class SnapshotFrontEnd : public pc::FrontEnd {
public:
    host::Picture picture;
    decltype(pc::Vga::planes) planes{};
    bool taken = false;
    void idle(pc::Machine& m) override
    {
        if (!taken) {
            picture = host::take_picture(m);
            planes = m.vga.planes;
            taken = true;
            m.mouse.press_left(400, 250);   // Cancel's face starts at 395
        } else if (m.mouse.pending_presses() == 0 && !m.keyboard.hit()) {
            m.mouse.press_left(295, 265);   // the corner of No
        }
    }
    uint32_t time_of_day(pc::Machine&) override { return 0; }
};
}  // namespace

TEST_F(InteractionTest, DialogLayout)
{
    SnapshotFrontEnd front_end;
    machine.front_end = &front_end;
    machine.video_bios.display_on = true;
    EXPECT_EQ(ask_to_save(&screen), SAVE_CANCEL);
    EXPECT_EQ(machine.mouse.visibility(), 0) << "shown after Cancel";
    machine.front_end = nullptr;
    const host::Picture& p = front_end.picture;
    EXPECT_EQ(p.at(170, 210), WHITE);
    EXPECT_EQ(p.at(470, 270), WHITE);
    EXPECT_EQ(p.at(171, 211), GREY);
    EXPECT_EQ(p.at(469, 269), GREY);
    EXPECT_EQ(p.at(172, 212), WHITE);
    EXPECT_EQ(p.at(471, 215), BLACK) << "shadow along the right";
    EXPECT_EQ(p.at(175, 275), BLACK) << "shadow along the bottom";
    EXPECT_EQ(p.at(171, 274), CYAN) << "left of the shadow the screen shows";
    EXPECT_EQ(p.at(195, 245), WHITE) << "Yes raised";
    EXPECT_EQ(p.at(245, 265), DARK_GREY);
    machine.vga.planes = front_end.planes;   // the page as the dialog showed it
    expect_text(200, 220, "Do you wish to save changes in", BLACK);
    expect_text(200, 231, "         AUTOEXEC.BAT         ", BLACK);
    expect_text(208, 252, "Yes", BLACK);
    expect_text(312, 252, "No", BLACK);
    expect_text(398, 252, "Cancel", BLACK);
    expect_raised(295, 245, 50, 20);
    expect_raised(395, 245, 50, 20);
}
