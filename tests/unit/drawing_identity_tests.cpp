// The fast drawing paths against the pixel-by-pixel ones they stand for: text and check marks
// written a glyph row at a time through the bit mask, and blocks painted column by column,
// must leave video memory exactly as set_pixel, one pixel at a time, leaves it.
#include <gtest/gtest.h>

#include <random>

#include "platform/graphics.h"
#include "tests/support/machine_fixture.h"
#include "pc_facts/services.h"
#include "ulib/pixel.h"
#include "util/text.h"

class DrawingIdentityTest : public MachineTest {
protected:
    using Planes = pc::VideoMemory;
    Planes background;
    BiosFonts fonts;

    void SetUp() override
    {
        MachineTest::SetUp();
        set_video_mode(VIDEO_MODE_VGA16);
        find_bios_fonts(&fonts);
        std::mt19937 random(7);
        for (size_t p = 0; p < 4; ++p)
            for (size_t i = 0; i < 0x10000; ++i)
                background[p][i] = uint8_t(random());   // every pixel some colour: the latches must keep them
    }
    void restore() { machine.vga.planes = background; }

    // The glyph as the description draws it: every set bit, `size` pixels wide, each row
    // `size` times, through set_pixel.
    void reference_chr(int16_t x, int16_t y, int16_t ch, int16_t color, int16_t size, int16_t font)
    {
        uint16_t table = font == 16 ? fonts.offset_8x16 : (font == 14 ? fonts.offset_8x14 : fonts.offset_8x8);
        uint16_t g = uint16_t(uint16_t(font) * uint16_t(ch) + table);
        int16_t line = y;
        for (int16_t i = 0; i < font; ++i)
            for (int16_t repeat = 0; repeat < size; ++repeat, ++line)
                for (int16_t j = 0; j < 8; ++j)
                    if (machine.read_memory(fonts.segment, uint16_t(g + i)) & (0x80 >> j))
                        for (int16_t k = 0; k < size; ++k)
                            set_pixel(int16_t(x + j * size + k), line, uint8_t(color));
    }
};

TEST_F(DrawingIdentityTest, TextIsWhatPixelByPixelWouldBe)
{
    for (int16_t font : {8, 14, 16}) {
        for (int16_t size : {1, 2}) {
            for (int16_t shift = 0; shift < 8; ++shift) {
                // Every glyph of the table on a grid, in colours that change with it.
                const int16_t glyphs = font == 8 ? 128 : 256, per_line = int16_t(600 / (8 * size));
                auto place = [&](int16_t ch, int16_t& x, int16_t& y) {
                    x = int16_t(shift + (ch % per_line) * 8 * size);
                    y = int16_t((ch / per_line) * font * size);
                };
                restore();
                for (int16_t ch = 0; ch < glyphs; ++ch) {
                    int16_t x, y;
                    place(ch, x, y);
                    reference_chr(x, y, ch, int16_t(ch % 16), size, font);
                }
                Planes expected = machine.vga.planes;
                restore();
                for (int16_t ch = 0; ch < glyphs; ++ch) {
                    int16_t x, y;
                    place(ch, x, y);
                    draw_glyph(&fonts, x, y, uint8_t(ch), uint8_t(ch % 16), size, font);
                }
                ASSERT_TRUE(machine.vga.planes == expected) << "font " << font << ", scale " << size << ", x % 8 = " << shift;
            }
        }
    }
    // A string is its characters side by side; the controller is left as the mode set leaves it.
    restore();
    for (int16_t i = 0; i < 6; ++i)
        reference_chr(int16_t(83 + 16 * i), 51, uint8_t("Rate \xC4"[i]), 14, 2, 16);
    Planes expected = machine.vga.planes;
    restore();
    draw_text(&fonts, 83, 51, "Rate \xC4", 14, 2, 16);
    EXPECT_TRUE(machine.vga.planes == expected);
    EXPECT_EQ(machine.vga.gc[GC_ENABLE_SET_RESET], 0);
    EXPECT_EQ(machine.vga.gc[GC_BIT_MASK], 0xFF);
}

TEST_F(DrawingIdentityTest, CheckMarksAreWhatPixelByPixelWouldBe)
{
    for (int16_t shift = 0; shift < 8; ++shift) {
        restore();
        for (int16_t r = 0; r < 16; ++r)
            for (int16_t c = 0; c < 8; ++c)
                if (CHECK_MARK_GLYPH[r] & (0x80 >> c))
                    set_pixel(int16_t(100 + shift + c), int16_t(200 + r), 14);
        Planes expected = machine.vga.planes;
        restore();
        draw_check_mark(int16_t(100 + shift), 200, 14);
        EXPECT_TRUE(machine.vga.planes == expected) << shift;
    }
}

TEST_F(DrawingIdentityTest, BlocksAreWhatPixelByPixelWouldBe)
{
    std::mt19937 random(11);
    std::vector<std::array<int16_t, 5>> blocks;   // x1 y1 x2 y2 colour, some beyond the page
    for (int i = 0; i < 300; ++i) {
        int16_t x1 = int16_t(int(random() % 700) - 30), y1 = int16_t(int(random() % 520) - 20);
        int16_t w = int16_t(random() % (i % 3 == 0 ? 200 : 20)), h = int16_t(random() % 40);
        blocks.push_back({x1, y1, int16_t(x1 + w), int16_t(y1 + h), int16_t(random() % 16)});
    }
    blocks.push_back({0, 0, 639, 479, 15});   // the whole page, and aligned edges
    blocks.push_back({8, 8, 631, 471, 3});
    restore();
    for (auto [x1, y1, x2, y2, colour] : blocks)
        for (int16_t y = std::max<int16_t>(y1, 0); y <= std::min<int16_t>(y2, 479); ++y)
            for (int16_t x = std::max<int16_t>(x1, 0); x <= std::min<int16_t>(x2, 639); ++x)
                set_pixel(x, y, uint8_t(colour));
    Planes expected = machine.vga.planes;
    restore();
    for (auto [x1, y1, x2, y2, colour] : blocks) {
        set_colour(uint8_t(colour));
        draw_rectangle(RECTANGLE_FILLED, x1, y1, x2, y2);
    }
    EXPECT_TRUE(machine.vga.planes == expected);
}
