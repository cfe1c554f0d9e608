// Reading and writing the refresh register word, checked on the chip's port traffic.
#include <gtest/gtest.h>

#include "refresh/refresh_word.h"
#include "tests/support/machine_fixture.h"

using Trace = std::vector<std::string>;

namespace {

// Each field's bits in the word, written out here: 640x480 4-6, 800x600 7-9, 1024x768 10-12,
// 1280x1024 13-15.
const int SHIFT[4] = {4, 7, 10, 13};
const char* const FIELD_NAME[4] = {"640", "800", "1024", "1280"};

// Pulls out a field's three-bit code: for 0x3CA7, field 0 is (0xA7 >> 4) & 7 = 2, and field 2 is
// (0x3CA7 >> 10) & 7 = 7.
int code_in(uint16_t word, int field)
{
    return (word >> SHIFT[field]) & 7;
}

}  // namespace

// Each test runs once with the high byte in register 0x41 and once with it in 0x5B, the parameter.
class RefreshWordTest : public MachineTest, public ::testing::WithParamInterface<uint8_t> {
protected:
    RefreshState state = {};

    void SetUp() override
    {
        // The base fixture's SetUp runs first, so the chip can be installed on its machine.
        MachineTest::SetUp();
        install_chip("30=e1,38=48,39=a5");
        state.high_register = GetParam();
    }
    std::string high() const
    {
        char text[8];
        // Two lowercase hex digits, the form the port trace writes register numbers in.
        std::snprintf(text, sizeof text, "%02x", state.high_register);
        return text;
    }
    // A word of field codes (and 0 below them), each rate without a code: every field keeps it.
    void keep_codes(int c640, int c800, int c1024, int c1280)
    {
        // For codes 2, 3, 4 and 5 this gives 0x20 | 0x180 | 0x1000 | 0xA000 = 0xB1A0.
        state.word = uint16_t(c640 << 4 | c800 << 7 | c1024 << 10 | c1280 << 13);
        for (uint16_t& rate : state.rate)
            rate = 7;
    }
};

TEST_P(RefreshWordTest, ReadTakesBothRegistersIntoTheWord)
{
    set_register(0x52, 0xA7);
    set_register(state.high_register, 0x3C);

    read_refresh_word(&state);

    // The word is 0x3CA7: 0xA7 from register 0x52 as the low byte, and 0x3C from the high register
    // as the high byte.
    EXPECT_EQ(state.word, 0x3CA7);
    EXPECT_EQ(code_in(state.word, 0), 2);
    EXPECT_EQ(code_in(state.word, 1), 1);
    EXPECT_EQ(code_in(state.word, 2), 7);
    EXPECT_EQ(code_in(state.word, 3), 1);
    // Register 0x52 is selected and read before the high register, each one through index port 3D4
    // and data port 3D5.
    EXPECT_EQ(trace(), (Trace{"out 3d4 52", "in 3d5 a7", "out 3d4 " + high(), "in 3d5 3c"}));
}

TEST_P(RefreshWordTest, EveryCodeInEveryFieldIsReadAndComposedInItsBits)
{
    for (int f = 0; f < 4; ++f) {
        for (uint16_t code = 0; code < 8; ++code) {
            // The low nibble 5 stays set and every other field is zero, so a field that reaches
            // into its neighbour shows up.
            uint16_t word = uint16_t(code << SHIFT[f] | 0x0005);
            set_register(0x52, uint8_t(word));
            set_register(state.high_register, uint8_t(word >> 8));
            read_refresh_word(&state);
            EXPECT_EQ(state.word, word) << FIELD_NAME[f] << " code " << code;
            for (int g = 0; g < 4; ++g)
                EXPECT_EQ(code_in(state.word, g), g == f ? code : 0) << FIELD_NAME[f] << " code " << code << ": " << FIELD_NAME[g];

            // Composed back from the codes (rate index 7 has no translation: each field keeps its code).
            for (uint16_t& rate : state.rate)
                rate = 7;
            // The registers are reset, so what write_rates leaves comes from the composed word,
            // with the low nibble 5 read back from 0x52.
            set_register(0x52, 0x05);
            set_register(state.high_register, 0x00);
            write_rates(&state);
            EXPECT_EQ(state.word, word) << FIELD_NAME[f] << " code " << code << " composed";
            EXPECT_EQ(reg(0x52), uint8_t(word)) << FIELD_NAME[f] << " code " << code;
            EXPECT_EQ(reg(state.high_register), uint8_t(word >> 8)) << FIELD_NAME[f] << " code " << code;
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
    // For 0x1234 over 0x5F, register 0x52 gets (0x34 & 0xF0) | (0x5F & 0x0F) = 0x3F, and the high
    // register gets 0x12.
    for (Case c : {Case{0x1234, 0x5F, 0x3F, 0x12}, Case{0x000F, 0xF3, 0x03, 0x00}, Case{0xFFFF, 0x00, 0xF0, 0xFF}}) {
        set_register(0x52, c.reg52_before);
        set_register(state.high_register, 0x77);
        state.rate[0] = 0x11;   // the rates stay as they were
        // Only the write's own port traffic is compared.
        clear_trace();

        write_refresh_word(&state, c.value);

        EXPECT_EQ(reg(0x52), c.reg52_after);
        EXPECT_EQ(reg(state.high_register), c.high_after);
        EXPECT_EQ(state.word, (c.high_after << 8) | c.reg52_after);
        EXPECT_EQ(state.rate[0], 0x11);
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
    state.family = 2;
    state.word = 0xFFFF;   // codes 7, which the translated rates replace
    state.rate[0] = 2;
    state.rate[1] = 3;
    state.rate[2] = 4;
    state.rate[3] = 5;
    set_register(0x52, 0x59);
    set_register(state.high_register, 0xEE);
    clear_trace();

    write_rates(&state);

    // codes 2, 3, 4, 0: (0<<13)|(4<<10)|(3<<7)|(2<<4)|9
    EXPECT_EQ(state.word, 0x11A9);
    EXPECT_EQ(reg(0x52), 0xA9);
    EXPECT_EQ(reg(state.high_register), 0x11);
    // write_rates reads 0x52 for its low nibble (the 9 of 0x59) but never reads the high register,
    // whose old 0xEE is simply overwritten.
    EXPECT_EQ(trace(), (Trace{"out 3d4 52", "in 3d5 59", "out 3d4 52", "out 3d5 a9", "out 3d4 " + high(),
                              "out 3d5 11"}));
}

TEST_P(RefreshWordTest, ComposedWordPutsEachFieldInItsBits)
{
    // Codes 2, 3, 4, 5 with 0x59 in register 0x52; no rate translates, so each field keeps its code.
    state.family = 0;
    keep_codes(2, 3, 4, 5);
    set_register(0x52, 0x59);

    write_rates(&state);

    // 0xB1A0 from the codes, with the 9 of 0x59 kept below them.
    EXPECT_EQ(state.word, 0xB1A9);
    EXPECT_EQ(reg(0x52), 0xA9);
    EXPECT_EQ(reg(state.high_register), 0xB1);
}

TEST_P(RefreshWordTest, The800x600FieldStraddlesBothRegisters)
{
    state.family = 0;
    set_register(0x52, 0x00);

    keep_codes(0, 1, 0, 0);
    write_rates(&state);
    // Bits 7 to 9 span both registers: bit 7 is the top bit of 0x52, and bits 8 and 9 are the two
    // low bits of the high register, so code 1 sets only bit 7.
    EXPECT_EQ(reg(0x52) & 0x80, 0x80);
    EXPECT_EQ(reg(state.high_register) & 0x03, 0x00);

    keep_codes(0, 6, 0, 0);
    // Code 6, binary 110, clears bit 7 and sets bits 8 and 9.
    write_rates(&state);
    EXPECT_EQ(reg(0x52) & 0x80, 0x00);
    EXPECT_EQ(reg(state.high_register) & 0x03, 0x03);
}

// The test names carry the register as Reg41 or Reg5B.
INSTANTIATE_TEST_SUITE_P(BothHighRegisters, RefreshWordTest, ::testing::Values(0x41, 0x5B),
                         [](const auto& info) { return info.param == 0x41 ? "Reg41" : "Reg5B"; });
