// The graphics library over the emulated VGA.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "pc_facts/ports.h"
#include "tests/support/machine_fixture.h"

// Every test starts from a freshly set 16-colour VGA mode, so each pixel begins at colour 0 and
// any other colour found was drawn by the test.
class GraphicsTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        set_video_mode(VIDEO_MODE_VGA16);
    }
    int at(int x, int y) const { return machine.vga.pixel(x, y); }
    // Counts the pixels of one colour in a rectangle that includes both corners, so (0, 0, 639,
    // 479) covers 640 * 480 pixels.
    int count(int colour, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += at(x, y) == colour;
        return n;
    }
    // Drawing must leave the registers as it found them: set/reset off, every bit-mask bit on,
    // write mode 0, no rotation, read map 0, and all four planes enabled.
    void expect_default_hardware() const
    {
        const pc::Vga& vga = machine.vga;
        EXPECT_EQ(vga.gc[GC_ENABLE_SET_RESET], 0);
        EXPECT_EQ(vga.gc[GC_BIT_MASK], 0xFF);
        EXPECT_EQ(vga.gc[GC_MODE] & 3, 0);
        EXPECT_EQ(vga.gc[GC_DATA_ROTATE], 0);
        EXPECT_EQ(vga.gc[GC_READ_MAP], 0);
        EXPECT_EQ(vga.sequencer[SEQ_MAP_MASK], 0x0F);
    }
};

TEST_F(GraphicsTest, ModeSetGivesACleared16ColourPage)
{
    EXPECT_TRUE(machine.vga.graphics);
    EXPECT_EQ(machine.video_bios.mode, 0x12);
    EXPECT_EQ(count(0, 0, 0, 639, 479), 640 * 480);
}

TEST_F(GraphicsTest, RectanglesIncludeBothCorners)
{
    set_colour(14);
    draw_rectangle(RECTANGLE_FILLED, 3, 5, 12, 9);
    // Columns 3 to 12 are 10 pixels and rows 5 to 9 are 5, so 50 pixels.
    EXPECT_EQ(count(14, 0, 0, 20, 20), 10 * 5);
    EXPECT_EQ(at(3, 5), 14);
    EXPECT_EQ(at(12, 9), 14);
    EXPECT_EQ(at(13, 9), 0);

    set_colour(7);
    draw_rectangle(RECTANGLE_BORDER, 100, 100, 105, 103);
    // A 6 by 4 border has two full rows of 6 and two side pixels on each of the 2 middle rows, 16
    // in all; the counted box reaches one pixel past it so anything that spills out shows.
    EXPECT_EQ(count(7, 99, 99, 106, 104), 2 * 6 + 2 * 2);
    EXPECT_EQ(at(102, 101), 0) << "the border only";
    expect_default_hardware();
}

TEST_F(GraphicsTest, LinesPaintBothEndsAndLeaveThePenThere)
{
    set_colour(15);
    move_to(10, 10);
    line_to(10, 14);
    line_to(14, 14);
    line_to(13, 15);   // one diagonal step
    // 5 pixels from (10,10) down to (10,14), 4 more to (14,14) because the shared corner counts
    // once, and 1 for the diagonal step.
    EXPECT_EQ(count(15, 0, 0, 30, 30), 5 + 4 + 1);
    EXPECT_EQ(at(13, 15), 15);
    // move_to returns where the pen was before it moved.
    PenPosition pen = move_to(0, 0);
    EXPECT_EQ(pen.x, 13);
    EXPECT_EQ(pen.y, 15);
}

TEST_F(GraphicsTest, ImageRoundTripRestoresAnUnalignedRectangleExactly)
{
    // Each pixel gets its own colour from (x*7 + y*3) % 16, so a shifted or mixed-up restore
    // changes the comparison.
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x) {
            set_colour(int16_t((x * 7 + y * 3) % 16));
            draw_rectangle(RECTANGLE_FILLED, int16_t(x), int16_t(y), int16_t(x), int16_t(y));
        }
    std::vector<int> before;
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x)
            before.push_back(at(x, y));

    // 306 pixels need 39 bytes per plane row; 39 bytes * 4 planes * 76 rows, plus 4 header bytes.
    int32_t size = image_size(0, 0, 305, 75);
    EXPECT_EQ(size, 4 + 39 * 4 * 76);
    std::vector<char> buffer(size_t(size & 0xFFFF));
    // x = 170 is not a multiple of 8, and 475 - 170 = 305 gives the same size as the one computed
    // above.
    get_image(170, 210, 475, 275, buffer.data());
    set_colour(15);
    draw_rectangle(RECTANGLE_FILLED, 170, 210, 475, 275);
    put_image(170, 210, buffer.data(), PUT_REPLACE);

    std::vector<int> after;
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x)
            after.push_back(at(x, y));
    EXPECT_EQ(after, before);
    expect_default_hardware();
}

TEST_F(GraphicsTest, FloodFillSeededOnItsBorderPaintsNothing)
{
    set_colour(15);
    draw_rectangle(RECTANGLE_BORDER, 10, 10, 30, 30);
    // The seed is already the border colour 15, so nothing changes and the count stays at the
    // border's 4 * 21 - 4 = 80 pixels.
    flood_fill(10, 20, 15);
    EXPECT_EQ(count(15, 0, 0, 40, 40), 80);

    set_colour(4);
    flood_fill(20, 20, 15);
    // The inside runs from 11 to 29, 19 pixels on each side.
    EXPECT_EQ(count(4, 0, 0, 40, 40), 19 * 19) << "inside the border, up to it";
    expect_default_hardware();
}
