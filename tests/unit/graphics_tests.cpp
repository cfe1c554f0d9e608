// The graphics library over the emulated VGA.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "pc_facts/ports.h"
#include "tests/support/machine_fixture.h"

class GraphicsTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        _setvideomode(_VRES16COLOR);
    }
    int at(int x, int y) const { return machine.vga.pixel(x, y); }
    int count(int colour, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += at(x, y) == colour;
        return n;
    }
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
    _setcolor(14);
    _rectangle(_GFILLINTERIOR, 3, 5, 12, 9);
    EXPECT_EQ(count(14, 0, 0, 20, 20), 10 * 5);
    EXPECT_EQ(at(3, 5), 14);
    EXPECT_EQ(at(12, 9), 14);
    EXPECT_EQ(at(13, 9), 0);

    _setcolor(7);
    _rectangle(_GBORDER, 100, 100, 105, 103);
    EXPECT_EQ(count(7, 99, 99, 106, 104), 2 * 6 + 2 * 2);
    EXPECT_EQ(at(102, 101), 0) << "the border only";
    expect_default_hardware();
}

TEST_F(GraphicsTest, LinesPaintBothEndsAndLeaveThePenThere)
{
    _setcolor(15);
    _moveto(10, 10);
    _lineto(10, 14);
    _lineto(14, 14);
    _lineto(13, 15);   // one diagonal step
    EXPECT_EQ(count(15, 0, 0, 30, 30), 5 + 4 + 1);
    EXPECT_EQ(at(13, 15), 15);
    _xycoord pen = _moveto(0, 0);
    EXPECT_EQ(pen.xcoord, 13);
    EXPECT_EQ(pen.ycoord, 15);
}

TEST_F(GraphicsTest, ImageRoundTripRestoresAnUnalignedRectangleExactly)
{
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x) {
            _setcolor(int16_t((x * 7 + y * 3) % 16));
            _rectangle(_GFILLINTERIOR, int16_t(x), int16_t(y), int16_t(x), int16_t(y));
        }
    std::vector<int> before;
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x)
            before.push_back(at(x, y));

    int32_t size = _imagesize(0, 0, 305, 75);
    EXPECT_EQ(size, 4 + 39 * 4 * 76);
    std::vector<char> buffer(size_t(size & 0xFFFF));
    _getimage(170, 210, 475, 275, buffer.data());
    _setcolor(15);
    _rectangle(_GFILLINTERIOR, 170, 210, 475, 275);
    _putimage(170, 210, buffer.data(), _GPSET);

    std::vector<int> after;
    for (int y = 200; y < 290; ++y)
        for (int x = 160; x < 490; ++x)
            after.push_back(at(x, y));
    EXPECT_EQ(after, before);
    expect_default_hardware();
}

TEST_F(GraphicsTest, FloodFillSeededOnItsBorderPaintsNothing)
{
    _setcolor(15);
    _rectangle(_GBORDER, 10, 10, 30, 30);
    _floodfill(10, 20, 15);
    EXPECT_EQ(count(15, 0, 0, 40, 40), 80);

    _setcolor(4);
    EXPECT_NE(_floodfill(20, 20, 15), 0);
    EXPECT_EQ(count(4, 0, 0, 40, 40), 19 * 19) << "inside the border, up to it";
    expect_default_hardware();
}
