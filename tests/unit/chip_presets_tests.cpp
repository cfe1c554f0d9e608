// Chips installed by preset name or register list.
#include <gtest/gtest.h>

#include "host/chip_presets.h"

TEST(ChipSpec, PresetNameOrRegisterList)
{
    pc::RegisterImage image{};
    std::string error;
    // A register list is comma-separated hex pairs "register=value". Registers that are not listed
    // stay zero, as register 0x00 shows.
    ASSERT_TRUE(host::parse_chip_spec("30=e1,2e=11,2f=40,52=27,41=85", image, error));
    EXPECT_EQ(image[0x41], 0x85);
    EXPECT_EQ(image[0x00], 0x00);
    ASSERT_TRUE(host::parse_chip_spec("family2", image, error));
    EXPECT_EQ(image[0x2e], 0x12);
    // Rejected specs: an unknown preset, an empty entry from a trailing or doubled comma, a
    // register without a value, a register given twice, and non-hex digits.
    for (const char* bad : {"family9", "30=e1,", "30=e1,,2e=11", "30", "30=e1,30=e1", "zz=1"})
        EXPECT_FALSE(host::parse_chip_spec(bad, image, error)) << bad;
}
