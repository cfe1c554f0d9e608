// DOS's loading of a program: the environment with the program's path, the PSP with the command
// tail, the program's block of memory, and a .COM's image and stack. Other programs run with
// --com=FILE rely on every byte of it.
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/program_loader.h"
#include "pc_facts/memory.h"

namespace {

class ProgramLoaderTest : public ::testing::Test {
protected:
    pc::Machine machine;
    pc::LoadedProgram loaded;

    // Memory the loader does not write shows as FF: a byte it misses stands out.
    void SetUp() override
    {
        for (uint32_t a = uint32_t(pc::ENVIRONMENT_SEGMENT) * PARAGRAPH; a < 0x20000; ++a)
            machine.write_linear(a, 0xFF);
    }
    bool load(const std::string& path, const std::string& tail, const std::vector<uint8_t>& image = {0xC3})
    {
        std::string error;
        return pc::load_program(machine, path, tail, image.data(), image.size(), loaded, error);
    }
    uint8_t psp(uint16_t offset) { return machine.read_memory(pc::PROGRAM_SEGMENT, offset); }
    uint16_t psp16(uint16_t offset) { return uint16_t(psp(offset) | psp(uint16_t(offset + 1)) << 8); }
    // The environment's bytes after its strings (the empty string ends them).
    std::string after_strings(size_t count)
    {
        uint16_t at = 0;
        while (machine.read_memory(pc::ENVIRONMENT_SEGMENT, at) != 0 ||
               machine.read_memory(pc::ENVIRONMENT_SEGMENT, uint16_t(at + 1)) != 0)
            ++at;
        std::string bytes;
        for (size_t i = 0; i < count; ++i)
            bytes += char(machine.read_memory(pc::ENVIRONMENT_SEGMENT, uint16_t(at + 2 + i)));
        return bytes;
    }
};

}  // namespace

TEST_F(ProgramLoaderTest, TheCommandTailHasItsLengthAndACarriageReturnAfterIt)
{
    struct Case {
        std::string tail;
        size_t kept;
    };
    for (Case c : {Case{"", 0}, Case{" 800 3", 6}, Case{std::string(126, 'x'), 126}, Case{std::string(130, 'y'), 126}}) {
        ASSERT_TRUE(load("C:\\VRATESET.COM", c.tail));
        EXPECT_EQ(psp(PSP_TAIL_LENGTH), c.kept) << c.tail.size();
        for (size_t i = 0; i < c.kept; ++i)
            ASSERT_EQ(psp(uint16_t(PSP_TAIL + i)), uint8_t(c.tail[i])) << i;
        EXPECT_EQ(psp(uint16_t(PSP_TAIL + c.kept)), '\r') << c.tail.size();
    }
}

TEST_F(ProgramLoaderTest, TheEnvironmentEndsWithOneStringMoreThePathWithItsTerminator)
{
    ASSERT_TRUE(load("C:\\UTIL\\VRATESET.COM", ""));
    EXPECT_EQ(psp16(PSP_ENVIRONMENT), pc::ENVIRONMENT_SEGMENT);
    const std::string path = "C:\\UTIL\\VRATESET.COM";
    EXPECT_EQ(after_strings(2 + path.size() + 1), std::string("\x01\x00", 2) + path + std::string(1, '\0'));

    // DOS before 3.0 gives no path: the strings end, and nothing follows.
    machine.dos.version_major = 2;
    machine.dos.version_minor = 11;
    SetUp();
    ASSERT_TRUE(load("C:\\UTIL\\VRATESET.COM", ""));
    EXPECT_EQ(after_strings(2), "\xFF\xFF");
}

TEST_F(ProgramLoaderTest, TheBlockEndsWhereFreeMemoryDoesAndTheStackHoldsAZeroWord)
{
    struct Case {
        uint32_t free;
        uint16_t memory_end, sp;
    };
    for (Case c : {Case{0x100000, CONVENTIONAL_END_SEGMENT, 0xFFFE}, Case{0x10000, 0x2000, 0xFFFE},
                   Case{0x8000, 0x1800, 0x7FFE}, Case{0x8010, 0x1801, 0x800E}}) {
        SetUp();
        machine.free_memory = c.free;
        ASSERT_TRUE(load("C:\\VRATESET.COM", "")) << c.free;
        EXPECT_EQ(psp16(PSP_MEMORY_TOP), c.memory_end) << c.free;
        EXPECT_EQ(loaded.memory_end, c.memory_end);
        EXPECT_EQ(loaded.sp, c.sp) << c.free;
        EXPECT_EQ(psp16(c.sp), 0) << "a RET goes to PSP:0000: " << c.free;
        EXPECT_EQ(psp(0), 0xCD);   // INT 20h there
        EXPECT_EQ(psp(1), 0x20);
        EXPECT_EQ(psp(COM_START), 0xC3) << "the image at 0100h";
    }
}

TEST_F(ProgramLoaderTest, AComFillsItsSegmentUpToTheStackWordAndNoFurther)
{
    EXPECT_TRUE(load("C:\\BIG.COM", "", std::vector<uint8_t>(COM_MOST_BYTES, 0x90)));
    EXPECT_EQ(psp16(0xFFFE), 0) << "the stack word just past the image";
    EXPECT_FALSE(load("C:\\HUGE.COM", "", std::vector<uint8_t>(COM_MOST_BYTES + 1, 0x90)));
    machine.free_memory = 0x1000;
    EXPECT_FALSE(load("C:\\BIG.COM", "", std::vector<uint8_t>(0x1000, 0x90))) << "a block too small for it";
}
