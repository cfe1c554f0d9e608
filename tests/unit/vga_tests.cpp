// The emulated VGA's write path, and the program's single-pixel write on it.
#include <gtest/gtest.h>

#include "pc_facts/ports.h"
#include "tests/support/machine_fixture.h"
#include "ulib/pixel.h"

using Trace = std::vector<std::string>;

// Every test runs with the emulated VGA in graphics mode.
class VgaTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        machine.vga.set_graphics_mode(true);
    }
    // Every pixel of the byte holding (x, y), as colour indexes.
    std::vector<int> byte_pixels(int x, int y) const
    {
        // x/8*8 rounds down to the first pixel of the byte, so x 11 gives pixels 8 to 15.
        std::vector<int> colours;
        for (int i = 0; i < 8; ++i)
            colours.push_back(machine.vga.pixel(x / 8 * 8 + i, y));
        return colours;
    }
};

TEST_F(VgaTest, AddressAndMaskOfAPixel)
{
    struct Case {
        uint16_t x, y, offset;
        uint8_t mask;
    };
    // A row is 80 bytes of 8 pixels, and the mask is 0x80 >> (x % 8). For (325, 2) the offset is
    // 2*80 + 325/8 = 200, and 325 % 8 = 5 gives 0x04.
    for (Case c : {Case{0, 0, 0, 0x80}, Case{7, 0, 0, 0x01}, Case{8, 0, 1, 0x80}, Case{0, 1, 80, 0x80},
                   Case{639, 479, 479 * 80 + 79, 0x01}, Case{325, 2, 160 + 40, 0x04}}) {
        uint16_t offset;
        uint8_t mask;
        pixel_address(c.x, c.y, &offset, &mask);
        EXPECT_EQ(offset, c.offset) << c.x << "," << c.y;
        EXPECT_EQ(mask, c.mask) << c.x << "," << c.y;
    }
}

TEST_F(VgaTest, WriteDotProgramsTheGraphicsControllerAndKeepsTheOtherPixels)
{
    // A byte with a different colour in every pixel, in all four planes.
    for (int i = 0; i < 8; ++i)
        for (int p = 0; p < 4; ++p)
            if ((i + 5) & (1 << p))
                machine.vga.planes[size_t(p)][80 * 2 + 1] |= uint8_t(0x80 >> i);
    std::vector<int> before = byte_pixels(8, 2);
    clear_trace();

    // Pixel (11, 2) is pixel 3 of that byte.
    set_pixel(11, 2, 14);

    std::vector<int> expected = before;
    expected[3] = 14;
    EXPECT_EQ(byte_pixels(8, 2), expected);
    // Each write is an index/data pair on ports 3ce/3cf. They set set/reset to 0e (colour 14),
    // enable set/reset on all planes, and set the bit mask to 10 (pixel 3). Then enable set/reset
    // goes back to 0 and the bit mask to ff.
    EXPECT_EQ(trace(), (Trace{"out 3ce 00", "out 3cf 0e", "out 3ce 01", "out 3cf 0f", "out 3ce 08", "out 3cf 10",
                              "out 3ce 01", "out 3cf 00", "out 3ce 08", "out 3cf ff"}));
    EXPECT_TRUE(machine.interrupts_enabled);
    EXPECT_EQ(machine.vga.gc[GC_SET_RESET], 14) << "set/reset keeps the colour";
}

TEST_F(VgaTest, OnlyTheLowFourBitsOfTheColourCount)
{
    set_pixel(0, 0, 15);
    // 16 has low bits 0, so the pixel returns to 0. 0x1C keeps 12, and the neighbouring pixel is
    // untouched.
    set_pixel(0, 0, 16);
    EXPECT_EQ(machine.vga.pixel(0, 0), 0);
    set_pixel(639, 479, 0x1C);
    EXPECT_EQ(machine.vga.pixel(639, 479), 12);
    EXPECT_EQ(machine.vga.pixel(638, 479), 0);
}

TEST_F(VgaTest, WriteModesFunctionsAndMapMask)
{
    pc::Vga& vga = machine.vga;
    vga.planes[0][0] = 0xF0;
    vga.planes[1][0] = 0x0F;
    // A read fills each plane's latch from offset 0.
    vga.read_memory(0);   // latches: plane 0 F0, plane 1 0F

    vga.gc[GC_DATA_ROTATE] = 0x18;   // XOR with the latches
    vga.sequencer[SEQ_MAP_MASK] = 0x03;
    // With XOR against the latches, plane 0 becomes F0^FF = 0F and plane 1 becomes 0F^FF = F0. Map
    // mask 0x03 lets only planes 0 and 1 be written.
    vga.write_memory(0, 0xFF);
    EXPECT_EQ(vga.planes[0][0], 0x0F);
    EXPECT_EQ(vga.planes[1][0], 0xF0);
    EXPECT_EQ(vga.planes[2][0], 0x00) << "plane 2 is masked off";

    vga.gc[GC_DATA_ROTATE] = 0;
    vga.sequencer[SEQ_MAP_MASK] = 0x0F;
    vga.gc[GC_MODE] = 2;   // write mode 2: data bits are the colour
    vga.gc[GC_BIT_MASK] = 0x81;
    vga.read_memory(0);
    // Colour 5 goes to pixels 0 and 7 (mask 0x81). Pixel 1 keeps plane 0 bit 0 and plane 1 bit 1
    // from the previous step, which is colour 2.
    vga.write_memory(0, 0x05);
    EXPECT_EQ(vga.pixel(0, 0), 5);
    EXPECT_EQ(vga.pixel(7, 0), 5);
    EXPECT_EQ(vga.pixel(1, 0), 2) << "pixels outside the bit mask keep their colour";

    vga.gc[GC_MODE] = 1;   // write mode 1: the latches as they are
    vga.read_memory(0);
    // Write mode 1 copies the latches of offset 0 into offset 80 and ignores the data byte, so row
    // 1 matches row 0.
    vga.write_memory(80, 0x00);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(vga.pixel(x, 1), vga.pixel(x, 0));
}

TEST_F(VgaTest, StandardPaletteColours)
{
    struct Case {
        uint8_t index;
        pc::Rgb rgb;
    };
    for (Case c : {Case{0, {0, 0, 0}}, Case{3, {0, 170, 170}}, Case{6, {170, 85, 0}}, Case{7, {170, 170, 170}},
                   Case{8, {85, 85, 85}}, Case{14, {255, 255, 85}}, Case{15, {255, 255, 255}}}) {
        // These are standard 16-colour palette values: brown (6) has green 85 rather than 170, and
        // dark grey (8) is 85 in every channel.
        pc::Rgb rgb = machine.vga.colour(c.index);
        EXPECT_EQ(rgb.r, c.rgb.r) << int(c.index);
        EXPECT_EQ(rgb.g, c.rgb.g) << int(c.index);
        EXPECT_EQ(rgb.b, c.rgb.b) << int(c.index);
    }
}
