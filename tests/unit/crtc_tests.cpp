// The emulated chip's lock model.
#include <gtest/gtest.h>

#include "pc/crtc.h"
#include "pc_facts/ports.h"

namespace {

// The data port acts on the last index written, so the index must be set before each access. A
// register in a range that is still locked reads back as 0xFF.
uint8_t read(pc::Crtc& crtc, uint8_t reg)
{
    crtc.write_index(reg);
    return crtc.read_data();
}

void write(pc::Crtc& crtc, uint8_t reg, uint8_t value)
{
    crtc.write_index(reg);
    crtc.write_data(value);
}

// Registers not named stay zero in the image. The chip is installed with it and returned by value.
pc::Crtc chip_with(std::initializer_list<std::pair<uint8_t, uint8_t>> values)
{
    pc::RegisterImage image{};
    for (auto [reg, value] : values)
        image[reg] = value;
    pc::Crtc crtc;
    crtc.install(image);
    return crtc;
}

}  // namespace

// Registers below 0x30 are always readable. The first lock opens 0x30 to 0x3F, and only the second
// opens 0x40 up to 0xFF.
TEST(Crtc, EachLockOpensItsOwnRangeOnly)
{
    pc::Crtc crtc = chip_with({{0x13, 0x50}, {0x30, 0xe1}, {0x3f, 0x12}, {0x41, 0x85}, {0xff, 0x34}});
    EXPECT_EQ(read(crtc, 0x13), 0x50) << "standard registers are always open";
    EXPECT_EQ(read(crtc, 0x30), 0xFF);
    EXPECT_EQ(read(crtc, 0x41), 0xFF);

    write(crtc, Q7_LOCK1, Q7_UNLOCK1);
    EXPECT_EQ(read(crtc, 0x30), 0xe1);
    EXPECT_EQ(read(crtc, 0x3f), 0x12);
    EXPECT_EQ(read(crtc, 0x41), 0xFF) << "0x40.. needs the second lock";

    write(crtc, Q7_LOCK2, Q7_UNLOCK2);
    EXPECT_EQ(read(crtc, 0x41), 0x85);
    EXPECT_EQ(read(crtc, 0xff), 0x34);

    // Any byte other than the unlock value relocks only the first range; the 0x41 read shows the
    // second range stays open.
    write(crtc, Q7_LOCK1, 0x00);
    EXPECT_EQ(read(crtc, 0x30), 0xFF) << "a wrong byte closes the range again";
    EXPECT_EQ(read(crtc, 0x41), 0x85);
}

TEST(Crtc, ClosedAndIdentificationRegistersIgnoreWrites)
{
    pc::Crtc crtc = chip_with({{0x2e, 0x11}, {0x2f, 0x40}, {0x30, 0xe1}, {0x52, 0x27}});
    write(crtc, 0x52, 0x99);
    // The registers array is inspected directly, so the check bypasses the 0xFF that a locked read
    // would give.
    EXPECT_EQ(crtc.registers[0x52], 0x27) << "closed";

    write(crtc, Q7_LOCK1, Q7_UNLOCK1);
    write(crtc, Q7_LOCK2, Q7_UNLOCK2);
    // The device, revision and chip id registers keep their installed values even with both locks
    // open. Only 0x52 takes the write.
    for (uint8_t id : {Q7_DEVICE_ID, Q7_REVISION, Q7_CHIP_ID})
        write(crtc, id, 0x00);
    write(crtc, 0x52, 0x99);
    EXPECT_EQ(crtc.registers[0x2e], 0x11);
    EXPECT_EQ(crtc.registers[0x2f], 0x40);
    EXPECT_EQ(crtc.registers[0x30], 0xe1);
    EXPECT_EQ(crtc.registers[0x52], 0x99);
}

TEST(Crtc, PowerCycleRestoresPowerOnValuesAndClosesTheLocks)
{
    pc::Crtc crtc = chip_with({{0x30, 0xe1}, {0x52, 0x27}});
    write(crtc, Q7_LOCK1, Q7_UNLOCK1);
    write(crtc, Q7_LOCK2, Q7_UNLOCK2);
    write(crtc, 0x52, 0x99);

    // Restores the values from install and zeroes both lock registers, so the 0x52 read gives 0xFF
    // again.
    crtc.power_cycle();

    EXPECT_EQ(crtc.registers[0x52], 0x27);
    EXPECT_EQ(crtc.registers[Q7_LOCK1], 0);
    EXPECT_EQ(crtc.registers[Q7_LOCK2], 0);
    EXPECT_EQ(read(crtc, 0x52), 0xFF);
}
