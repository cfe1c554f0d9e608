// The machine directory's register files, as text lines XX=YY.
#include <gtest/gtest.h>

#include "host/register_file.h"

// Only registers that are not zero are written, in ascending index order, as two lowercase hex
// digits each after the heading. Parsing the text back into a zeroed image must give the same
// image, with the heading line skipped.
TEST(RegisterFile, RoundTripsOnlyRegistersThatAreNotZero)
{
    pc::RegisterImage image{};
    image[0x2e] = 0x11;
    image[0x52] = 0xa7;
    image[0xff] = 0x01;
    std::string text = host::format_register_file(image, "# heading\n");
    EXPECT_EQ(text, "# heading\n2e=11\n52=a7\nff=01\n");
    pc::RegisterImage back{};
    std::string error;
    ASSERT_TRUE(host::parse_register_file(text, back, error)) << error;
    EXPECT_EQ(back, image);
}

TEST(RegisterFile, CorruptLinesAreNamedByNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"30=e1\nbad\n", "line 2: expected XX=YY"}, Case{"# c\n\n30=e1\n30=e2\n", "line 4: register 30 given twice"},
                   Case{"100=1\n", "line 1: expected"}, Case{"30=1ff\n", "line 1: expected"},
                   Case{"3g=00\n", "line 1: expected"}, Case{"=5\n", "line 1: expected"}}) {
        pc::RegisterImage image{};
        std::string error;
        EXPECT_FALSE(host::parse_register_file(c.text, image, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    pc::RegisterImage image{};
    std::string error;
    // Spaces around both sides, uppercase hex, a CR LF ending and single-digit fields are all
    // accepted.
    EXPECT_TRUE(host::parse_register_file("  30 = E1 \r\n# note\n\n5=7\n", image, error)) << error;
    EXPECT_EQ(image[0x30], 0xe1);
    EXPECT_EQ(image[0x05], 0x07);
}
