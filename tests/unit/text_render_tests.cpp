// Text and the check mark drawn from the fonts.
#include <gtest/gtest.h>

#include "pc/bios_fonts.h"
#include "pc/video_bios.h"
#include "platform/graphics.h"
#include "pc_facts/ports.h"
#include "tests/support/machine_fixture.h"
#include "util/text.h"

using Trace = std::vector<std::string>;

// Each test starts in 16-colour VGA mode with the BIOS font tables already located.
class TextRenderTest : public MachineTest {
protected:
    BiosFonts fonts;

    void SetUp() override
    {
        MachineTest::SetUp();
        set_video_mode(VIDEO_MODE_VGA16);
        find_bios_fonts(&fonts);
    }
    // Counts the pixels of the whole 640x480 screen in one colour index. Tests compare this total
    // with the pixels they expect, so any stray pixel drawn elsewhere shows.
    int count(int colour) const
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                n += machine.vga.pixel(x, y) == colour;
        return n;
    }
};

TEST_F(TextRenderTest, FontTablesAreFoundInTheBiosRom)
{
    EXPECT_EQ(fonts.segment, VIDEO_ROM_SEGMENT);
    EXPECT_EQ(fonts.offset_8x16, pc::VideoBios::FONT_8X16_OFFSET);
    EXPECT_EQ(fonts.offset_8x14, pc::VideoBios::FONT_8X14_OFFSET);
    EXPECT_EQ(fonts.offset_8x8, pc::VideoBios::FONT_8X8_OFFSET);
    // Each 8x16 glyph is 16 bytes, so row 5 of 'A' sits at offset 'A'*16+5. Read through emulated
    // memory, it must match the built-in table.
    EXPECT_EQ(machine.read_memory(fonts.segment, uint16_t(fonts.offset_8x16 + 'A' * 16 + 5)),
              pc::BIOS_FONT_8X16['A' * 16 + 5]);
}

TEST_F(TextRenderTest, CheckMarkSetsExactlyItsThirtyFourPixels)
{
    draw_check_mark(100, 50, 14);
    // The total proves nothing outside the mark is painted. Row 50 and rows 62 to 65 are empty, so
    // the mark starts one row below y and ends at row 61.
    EXPECT_EQ(count(14), 34);
    auto row = [&](int y) {
        std::string s;
        for (int x = 100; x < 108; ++x)
            s += machine.vga.pixel(x, y) == 14 ? '#' : '.';
        return s;
    };
    EXPECT_EQ(row(50), "........");
    EXPECT_EQ(row(51), "....####");
    EXPECT_EQ(row(57), "###.##..");
    EXPECT_EQ(row(61), "...###..");
    for (int y = 62; y < 66; ++y)
        EXPECT_EQ(row(y), "........");
}

TEST_F(TextRenderTest, GlyphsPaintOnlyTheirSetPixelsAtTheirScale)
{
    // Scale 1, height 8: the 8x8 cell, the next character 8 pixels on.
    draw_text(&fonts, 10, 10, "HH", 15, 1, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // Each glyph row is one byte, with bit 0x80 as the leftmost pixel. The second H
            // repeats the same bits 8 pixels further right.
            bool set = pc::BIOS_FONT_8X8['H' * 8 + r] & (0x80 >> c);
            EXPECT_EQ(machine.vga.pixel(10 + c, 10 + r) == 15, set);
            EXPECT_EQ(machine.vga.pixel(18 + c, 10 + r) == 15, set);
        }
    int white = count(15);

    draw_text(&fonts, 300, 300, "", 15, 1, 8);
    draw_text(&fonts, 300, 300, "   ", 15, 2, 16);
    // The white count after the two Hs must not change.
    EXPECT_EQ(count(15), white) << "empty strings and blanks paint nothing";

    // Scale 2, height 16: every glyph pixel a 2x2 block, the advance 16.
    draw_text(&fonts, 200, 100, "A", 14, 2, 16);
    int yellow = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            bool set = pc::BIOS_FONT_8X16['A' * 16 + r] & (0x80 >> c);
            yellow += set;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    EXPECT_EQ(machine.vga.pixel(200 + 2 * c + dx, 100 + 2 * r + dy) == 14, set);
        }
    // Each set glyph bit covers a 2x2 block, so the yellow total is exactly four times the number
    // of set bits.
    EXPECT_EQ(count(14), 4 * yellow);
}

TEST_F(TextRenderTest, EachHeightDrawsFromItsOwnTable)
{
    // The three tables differ in every glyph here: a glyph from the wrong table shows.
    struct Case {
        int16_t height;
        const uint8_t* table;
    };
    for (Case c : {Case{8, pc::BIOS_FONT_8X8}, Case{14, pc::BIOS_FONT_8X14}, Case{16, pc::BIOS_FONT_8X16}}) {
        // Setting the mode again clears the screen, so count(12) sees only this case's text.
        set_video_mode(VIDEO_MODE_VGA16);
        draw_text(&fonts, 40, 40, "Rg", 12, 1, c.height);
        int painted = 0;
        for (int i = 0; i < 2; ++i)
            for (int r = 0; r < c.height; ++r)
                for (int col = 0; col < 8; ++col) {
                    // A glyph starts at character*height in the table for that height. The uint8_t
                    // cast keeps the index from going negative.
                    bool set = c.table[uint8_t("Rg"[i]) * c.height + r] & (0x80 >> col);
                    painted += set;
                    EXPECT_EQ(machine.vga.pixel(40 + 8 * i + col, 40 + r) == 12, set)
                        << "height " << c.height << ", '" << "Rg"[i] << "' row " << r;
                }
        EXPECT_EQ(count(12), painted) << "height " << c.height;
    }
}

TEST_F(TextRenderTest, DrawingTwiceOffsetGivesAShadow)
{
    // The shadow is drawn first, one pixel down and right, and the face is drawn over it. Where
    // the two overlap, the face covers the shadow's pixels, so fewer blue pixels remain than
    // yellow.
    draw_text(&fonts, 51, 51, "I", 0 + 1, 1, 8);
    draw_text(&fonts, 50, 50, "I", 14, 1, 8);
    int blue = count(1), yellow = count(14);
    EXPECT_GT(blue, 0);
    EXPECT_GT(yellow, blue) << "the shadow shows only where the face does not cover it";
}
