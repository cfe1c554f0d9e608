// Reading and writing the refresh register word, checked on the chip's port traffic.
#include <gtest/gtest.h>

#include "tests/support/machine_fixture.h"
#include "vrateset/chip.h"
#include "vrateset/globals.h"

using Trace = std::vector<std::string>;

class RefreshWordTest : public MachineTest, public ::testing::WithParamInterface<uint8_t> {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        install_chip("30=e1,38=48,39=a5");
        SecondReg = GetParam();
    }
    std::string high() const
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02x", SecondReg);
        return text;
    }
};

TEST_P(RefreshWordTest, ReadSplitsTheWordIntoFieldsInPlace)
{
    set_register(0x52, 0xA7);
    set_register(SecondReg, 0x3C);

    ReadReg52();

    EXPECT_EQ(R525b, 0x3CA7);
    EXPECT_EQ(Reg52, 0xA7);
    EXPECT_EQ(Reg5b, 0x3C);
    EXPECT_EQ(Set640, 0x0020);
    EXPECT_EQ(Set800, 0x0080);
    EXPECT_EQ(Set1024, 0x1C00);
    EXPECT_EQ(Set1280, 0x2000);
    EXPECT_EQ(trace(), (Trace{"out 3d4 52", "in 3d5 a7", "out 3d4 " + high(), "in 3d5 3c"}));
}

TEST_P(RefreshWordTest, EveryCodeInEveryFieldSplitsAndComposesInPlace)
{
    struct Field {
        const char* name;
        int shift;
        uint16_t* set;
        uint16_t* selected;
    };
    const Field fields[] = {{"640", 4, &Set640, &i640}, {"800", 7, &Set800, &i800}, {"1024", 10, &Set1024, &i1024},
                            {"1280", 13, &Set1280, &i1280}};
    for (const Field& f : fields) {
        for (uint16_t code = 0; code < 8; ++code) {
            uint16_t word = uint16_t(code << f.shift | 0x0005);
            set_register(0x52, uint8_t(word));
            set_register(SecondReg, uint8_t(word >> 8));
            ReadReg52();
            EXPECT_EQ(R525b, word) << f.name << " code " << code;
            for (const Field& g : fields)
                EXPECT_EQ(*g.set, &g == &f ? code << f.shift : 0) << f.name << " code " << code << ": " << g.name;

            // Composed back from codes (rate index 7 has no translation: each field keeps its code).
            for (const Field& g : fields) {
                *g.set = uint16_t(*g.set >> g.shift);
                *g.selected = uint16_t(7 << g.shift);
            }
            set_register(0x52, 0x05);
            set_register(SecondReg, 0x00);
            Write525b();
            EXPECT_EQ(R525b, word) << f.name << " code " << code << " composed";
            EXPECT_EQ(reg(0x52), uint8_t(word)) << f.name << " code " << code;
            EXPECT_EQ(reg(SecondReg), uint8_t(word >> 8)) << f.name << " code " << code;
        }
    }
}

TEST_P(RefreshWordTest, UpdateKeepsTheChipsLowNibbleAndTakesTheRestFromTheWord)
{
    struct Case {
        uint16_t value;
        uint8_t reg52_before;
        uint8_t reg52_after, high_after;
    };
    for (Case c : {Case{0x1234, 0x5F, 0x3F, 0x12}, Case{0x000F, 0xF3, 0x03, 0x00}, Case{0xFFFF, 0x00, 0xF0, 0xFF}}) {
        set_register(0x52, c.reg52_before);
        set_register(SecondReg, 0x77);
        Set640 = 0x11;   // the fields stay as they were
        clear_trace();

        UpDate52(c.value);

        EXPECT_EQ(reg(0x52), c.reg52_after);
        EXPECT_EQ(reg(SecondReg), c.high_after);
        EXPECT_EQ(R525b, (c.high_after << 8) | c.reg52_after);
        EXPECT_EQ(Set640, 0x11);
        char low[8], hi[8], old[8];
        std::snprintf(low, sizeof low, "%02x", c.reg52_after);
        std::snprintf(hi, sizeof hi, "%02x", c.high_after);
        std::snprintf(old, sizeof old, "%02x", c.reg52_before);
        EXPECT_EQ(trace(), (Trace{"out 3d4 52", std::string("in 3d5 ") + old, "out 3d4 52",
                                  std::string("out 3d5 ") + low, "out 3d4 " + high(), std::string("out 3d5 ") + hi}))
            << "0x52 read fresh, written first; the high register is never read";
    }
}

TEST_P(RefreshWordTest, ComposedWriteTranslatesTheSelectedRates)
{
    // Family 2: indexes 2, 3, 4, 5 give the codes 2, 3, 4 and 0.
    ChipID = 2;
    i640 = 2 << 4;     // code 2
    i800 = 3 << 7;     // code 3
    i1024 = 4 << 10;   // code 4
    i1280 = 5 << 13;   // code 0
    Set640 = Set800 = Set1024 = Set1280 = 7;
    set_register(0x52, 0x59);
    set_register(SecondReg, 0xEE);
    clear_trace();

    Write525b();

    // codes 2, 3, 4, 0: (0<<13)|(4<<10)|(3<<7)|(2<<4)|9
    EXPECT_EQ(R525b, 0x11A9);
    EXPECT_EQ(reg(0x52), 0xA9);
    EXPECT_EQ(reg(SecondReg), 0x11);
    EXPECT_EQ(trace(), (Trace{"out 3d4 52", "in 3d5 59", "out 3d4 52", "out 3d5 a9", "out 3d4 " + high(),
                              "out 3d5 11"}));
}

TEST_P(RefreshWordTest, ComposedWordPutsEachFieldInItsBits)
{
    // Codes 2, 3, 4, 5 with 0x59 in register 0x52; index 5 has no translation in family 0
    // for 640x480, so the fields are given as codes directly and no index matches.
    ChipID = 0;
    i640 = i800 = i1024 = i1280 = 0xFFFF;   // no index: every field keeps its code
    Set640 = 2;
    Set800 = 3;
    Set1024 = 4;
    Set1280 = 5;
    set_register(0x52, 0x59);

    Write525b();

    EXPECT_EQ(R525b, 0xB1A9);
    EXPECT_EQ(reg(0x52), 0xA9);
    EXPECT_EQ(reg(SecondReg), 0xB1);
}

TEST_P(RefreshWordTest, The800x600FieldStraddlesBothRegisters)
{
    ChipID = 0;
    i640 = i800 = i1024 = i1280 = 0xFFFF;
    Set640 = Set1024 = Set1280 = 0;
    set_register(0x52, 0x00);

    Set800 = 1;
    Write525b();
    EXPECT_EQ(reg(0x52) & 0x80, 0x80);
    EXPECT_EQ(reg(SecondReg) & 0x03, 0x00);

    Set800 = 6;
    Write525b();
    EXPECT_EQ(reg(0x52) & 0x80, 0x00);
    EXPECT_EQ(reg(SecondReg) & 0x03, 0x03);
}

INSTANTIATE_TEST_SUITE_P(BothHighRegisters, RefreshWordTest, ::testing::Values(0x41, 0x5B),
                         [](const auto& info) { return info.param == 0x41 ? "Reg41" : "Reg5B"; });
