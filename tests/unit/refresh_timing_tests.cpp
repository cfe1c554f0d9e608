// What VRATETST measures on the emulated PC: timer channel 0, the vertical retrace at the
// rate the card's BIOS chose from the chip's field, and the VESA BIOS extension it asks.
#include <gtest/gtest.h>

#include <array>

#include "pc/monitor.h"
#include "pc/q7_refresh.h"
#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/services.h"
#include "tests/support/machine_fixture.h"

namespace {

const uint64_t NS = 1000000000;   // a second

uint16_t latched_count(pc::Timer& timer, uint64_t now_ns)
{
    timer.command(PIT_LATCH0, now_ns);
    uint8_t low = timer.read(now_ns);
    return uint16_t(low | timer.read(now_ns) << 8);
}

}  // namespace

TEST(Timer, Mode2CountsDownByOneAt1193182HzAndWraps)
{
    pc::Timer timer;
    timer.command(PIT_MODE2_LOW_HIGH0, 0);
    timer.write(0, 0);
    timer.write(0, 0);   // 0: 65536
    EXPECT_EQ(latched_count(timer, 0), 0);
    EXPECT_EQ(latched_count(timer, 1000), uint16_t(65536 - 1));   // 1.19 ticks in a microsecond
    EXPECT_EQ(latched_count(timer, NS / 100), uint16_t(65536 - 11931));
    // A second: 1,193,182 ticks, 18 wraps of 65,536 and 13,534 more.
    EXPECT_EQ(latched_count(timer, NS), uint16_t(65536 - 13534));
}

// The count read across many wrap-arounds, for reload values other than 65536 too: it goes
// down from the reload value, by one in mode 2 and by two (twice a period) in mode 3.
TEST(Timer, TheCountWrapsAtItsReloadValue)
{
    struct Case {
        uint8_t command;   // mode, low byte then high byte
        uint32_t reload;   // 65536 written as 0
    };
    for (Case c : {Case{PIT_MODE2_LOW_HIGH0, 65536}, Case{PIT_MODE2_LOW_HIGH0, 4096}, Case{PIT_MODE2_LOW_HIGH0, 1000},
                   Case{PIT_MODE3_LOW_HIGH0, 65536}, Case{PIT_MODE3_LOW_HIGH0, 1000}}) {
        pc::Timer timer;
        timer.command(c.command, 0);
        timer.write(uint8_t(c.reload), 0);
        timer.write(uint8_t(c.reload >> 8), 0);
        bool mode3 = c.command == PIT_MODE3_LOW_HIGH0;
        for (uint64_t ticks = 0; ticks < 5 * uint64_t(c.reload); ticks += 997) {
            uint64_t now_ns = (ticks * NS + PIT_CLOCK_HZ - 1) / PIT_CLOCK_HZ;   // the moment that tick begins
            uint32_t expected = mode3 ? c.reload - 2 * uint32_t(ticks % (c.reload / 2)) : c.reload - uint32_t(ticks % c.reload);
            EXPECT_EQ(latched_count(timer, now_ns), uint16_t(expected)) << c.reload << " ticks " << ticks;
        }
    }
}

TEST(Timer, TheLatchHoldsTheCountUntilBothBytesAreRead)
{
    pc::Timer timer;
    timer.command(PIT_MODE2_LOW_HIGH0, 0);
    timer.write(0x00, 0);
    timer.write(0x10, 0);   // 4096
    timer.command(PIT_LATCH0, 1000000);                 // 1193 ticks in: 2903 = 0x0B57
    timer.command(PIT_LATCH0, 2000000);                 // a second latch before reading: ignored
    EXPECT_EQ(timer.read(3000000), 0x57);
    EXPECT_EQ(timer.read(3000000), 0x0B);
    uint8_t low = timer.read(3000000);
    EXPECT_EQ(low | timer.read(3000000) << 8, 4096 - 3579) << "unlatched: the live count";
}

TEST(Timer, Mode3CountsByTwoTwiceAPeriod)
{
    pc::Timer timer;
    timer.command(PIT_MODE3_LOW_HIGH0, 0);
    timer.write(0x00, 0);
    timer.write(0x10, 0);   // 4096: half a period is 2048 ticks
    EXPECT_EQ(timer.count_at(1000), 4096 - 2);             // one tick
    EXPECT_EQ(timer.count_at(2048 * NS / PIT_CLOCK_HZ + 1), 4096) << "reloaded at half the period";
}

// The retrace: 1/32 of each frame, frames at the refresh rate the mode was set with.
TEST(Retrace, StartsAtTheRefreshRate)
{
    pc::Vga vga;
    for (double hz : {56.0, 60.0, 72.0, 85.0, 87.0}) {
        vga.refresh_hz = hz;
        int starts = 0, in_retrace = 0;
        bool was = true;
        const uint64_t step = 10000;   // 10 us
        for (uint64_t t = 0; t < 10 * NS; t += step) {
            bool now = (vga.status(t) & STATUS_VERTICAL_RETRACE) != 0;
            starts += now && !was;
            in_retrace += now;
            was = now;
        }
        EXPECT_NEAR(starts, 10 * hz, 1) << hz;
        EXPECT_NEAR(double(in_retrace) / (10 * NS / step), 1.0 / 32, 0.002) << hz;
    }
    vga.shows_retrace = false;
    for (uint64_t t = 0; t < NS / 10; t += 1000)
        ASSERT_EQ(vga.status(t), 0);
}

// The card's reading of the chip: the family from the identification registers, the field's
// code through that family's table to a rate, a code it does not list as its lowest rate.
struct TimingCase {
    const char* name;
    const char* chip;   // registers 30, 2E, 2F, 52 and the high byte
    int column;
    double hz;
    bool interlaced, listed;
};

void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.chip << ", column " << c.column << ")";
}

class CardTiming : public MachineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(CardTiming, FromTheField)
{
    const TimingCase& c = GetParam();
    install_chip(c.chip);
    pc::RefreshTiming t = pc::q7_refresh_timing(machine.crtc.registers, c.column);
    EXPECT_DOUBLE_EQ(t.hz, c.hz);
    EXPECT_EQ(t.interlaced, c.interlaced);
    EXPECT_EQ(t.listed, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Families, CardTiming,
    ::testing::Values(
        // family 0 (chip C0, high byte in 5B): 640 code 1 = 72 Hz; 1024 code 0 = interlaced
        TimingCase{"Family0At72Hz", "30=c7,52=10,5b=00", 0, 72, false, true},
        TimingCase{"Family0Interlaced", "30=c7,52=00,5b=00", 2, 87, true, true},
        // family 0 by an E chip with a device below 10: high byte in 5B, not 41
        TimingCase{"Family0OldHighRegister", "30=e1,2e=05,52=00,5b=80,41=00", 3, 60, false, true},
        // family 1 (device 11, revision bit 6): 800 code 0 is not listed: its lowest, 60 Hz
        TimingCase{"Family1UnlistedCode", "30=e1,2e=11,2f=40,52=00,41=00", 1, 60, false, false},
        TimingCase{"Family1At75Hz", "30=e1,2e=11,2f=40,52=20,41=00", 0, 75, false, true},
        // ... and revision exactly 80; another revision is family 0 (56 Hz at 800 code 0)
        TimingCase{"Family1Revision80", "30=e1,2e=11,2f=80,52=00,41=01", 1, 72, false, true},
        TimingCase{"Revision81IsFamily0", "30=e1,2e=11,2f=81,52=00,41=00", 1, 56, false, true},
        // families 2, 3, 4: code 4 is 85 Hz everywhere; code 0 at 640 is not listed
        TimingCase{"Family2At85Hz", "30=e1,2e=12,52=00,41=10", 2, 85, false, true},
        TimingCase{"Family3UnlistedCode", "30=e1,2e=14,52=00,41=00", 0, 60, false, false},
        TimingCase{"Family4Interlaced", "30=e1,2e=31,52=00,41=00", 1, 87, true, true},
        TimingCase{"Family4At85Hz", "30=e1,2e=40,52=00,41=80", 3, 85, false, true},
        TimingCase{"Device41IsFamily0", "30=e1,2e=41,52=00,41=80", 3, 60, false, true}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// The VESA BIOS extension as VRATETST asks it, through interrupt 10h.
class Vbe : public MachineTest {
protected:
    const uint16_t BLOCK = 0x1000;   // ES:DI for the answers: 0:1000

    CpuRegisters call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
    {
        CpuRegisters r{};
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.es = 0;
        r.di = BLOCK;
        machine.interrupt(INT_VIDEO, r);
        return r;
    }
    uint16_t word_at(uint16_t at) { return uint16_t(machine.read_memory(0, BLOCK + at) | machine.read_memory(0, BLOCK + at + 1) << 8); }
};

TEST_F(Vbe, ControllerInformation)
{
    EXPECT_EQ(call(0x4F00).ax, VBE_DONE);
    EXPECT_EQ(word_at(0), 'V' | 'E' << 8);
    EXPECT_EQ(word_at(2), 'S' | 'A' << 8);
    EXPECT_EQ(word_at(4), 0x0102) << "VBE 1.2";
    EXPECT_EQ(word_at(18), 16) << "1 MiB in 64 KiB blocks";
    // The mode list, ending in FFFFh: 100h to 107h.
    uint16_t list = word_at(14), segment = word_at(16);
    for (uint16_t i = 0; i <= 8; ++i) {
        uint16_t mode = uint16_t(machine.read_memory(segment, uint16_t(list + 2 * i)) |
                                 machine.read_memory(segment, uint16_t(list + 2 * i + 1)) << 8);
        EXPECT_EQ(mode, i < 8 ? 0x100 + i : 0xFFFF);
    }
}

TEST_F(Vbe, ModeInformationSaysWhatTheMemoryHolds)
{
    struct {
        uint32_t kb;
        uint16_t mode;
        bool supported;
    } cases[] = {{1024, 0x105, true}, {1024, 0x107, false}, {2048, 0x107, true}, {1024, 0x106, true},
                 {512, 0x106, false}, {512, 0x104, true},   {256, 0x104, false}, {256, 0x102, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kb) + " KiB, mode " + std::to_string(c.mode));
        machine.vga.memory_kb = c.kb;
        EXPECT_EQ(call(0x4F01, 0, c.mode).ax, VBE_DONE);
        EXPECT_EQ((word_at(0) & 0x0001) != 0, c.supported);   // attributes bit 0: supported
        EXPECT_EQ(call(0x4F02, c.mode).ax, c.supported ? VBE_DONE : VBE_FAILED);
    }
    EXPECT_EQ(call(0x4F01, 0, 0x0112).ax, VBE_FAILED) << "a mode it does not have";
    EXPECT_EQ(call(0x4F01, 0, 0x0012).ax, VBE_FAILED) << "the VGA's own modes are not VBE's";
}

TEST_F(Vbe, SetModeTimesItByTheChipsField)
{
    install_chip("family1");   // 8527: 1024x768 interlaced, 800x600 72 Hz
    EXPECT_EQ(call(0x4F02, 0x105).ax, VBE_DONE);
    EXPECT_EQ(call(0x4F03).bx, 0x105);
    EXPECT_EQ(machine.vga.mode.width, 1024);
    EXPECT_EQ(machine.vga.refresh_hz, 87.0);
    EXPECT_TRUE(machine.vga.interlaced);
    EXPECT_EQ(call(0x4F02, 0x103).ax, VBE_DONE);
    EXPECT_EQ(machine.vga.refresh_hz, 72.0);
    EXPECT_FALSE(machine.vga.interlaced);
    call(0x0003);   // text mode: the VGA's 70 Hz
    EXPECT_EQ(machine.vga.refresh_hz, 70.0);
}

TEST_F(Vbe, WindowMovesInSixtyFourKiBSteps)
{
    call(0x4F02, 0x105);
    EXPECT_EQ(call(0x4F05, 0x0000, 0, 3).ax, VBE_DONE);
    EXPECT_EQ(call(0x4F05, 0x0100).dx, 3);
    machine.write_memory(VGA_SEGMENT, 0x0010, 0x5A);
    EXPECT_EQ(machine.vga.pixel(16, 3 * 65536 / 1024), 0x5A) << "pixel 3*64K + 16 of the packed mode";
    EXPECT_EQ(call(0x4F05, 0x0001, 0, 0).ax, VBE_FAILED) << "window B: there is none";
}

TEST_F(Vbe, WithoutTheExtensionNothingAnswers)
{
    machine.video_bios.vbe = false;
    CpuRegisters r = call(0x4F00);
    EXPECT_EQ(r.ax, 0x4F00) << "AL is no 4Fh: no VBE";
    EXPECT_EQ(machine.read_memory(0, BLOCK), 0);
}

// DDC through the VESA BIOS (4F15h): the capability, then block 0 of the monitor's EDID.
TEST_F(Vbe, DdcReadsTheMonitorsBlock)
{
    struct {
        const char* monitor;
        uint16_t capability;   // BX after BL=00h
        uint16_t read;         // AX after BL=01h
    } cases[] = {{"crt17", 0x0102, VBE_DONE}, {"crt21", 0x0102, VBE_DONE}, {"svga15", 0x0102, VBE_DONE},
                 {"vga", 0x0000, VBE_FAILED}, {"none", 0x0102, VBE_FAILED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitor);
        machine.monitor.preset = pc::find_monitor_preset(c.monitor);
        for (uint16_t i = 0; i < 128; ++i)
            machine.write_memory(0, uint16_t(BLOCK + i), 0xEE);
        CpuRegisters r = call(0x4F15, 0x0000);
        EXPECT_EQ(r.ax, VBE_DONE);
        EXPECT_EQ(r.bx, c.capability) << "BL bit 1: DDC2; BH: a second a block";
        EXPECT_EQ(call(0x4F15, 0x0001).ax, c.read);
        std::array<uint8_t, 128> block = pc::build_edid(*machine.monitor.preset);
        for (uint16_t i = 0; i < 128; ++i)
            ASSERT_EQ(machine.read_memory(0, uint16_t(BLOCK + i)), c.read == VBE_DONE ? block[i] : 0xEE) << i;
    }
    machine.monitor.preset = pc::find_monitor_preset("crt17");
    EXPECT_EQ(call(0x4F15, 0x0001, 0, 1).ax, VBE_FAILED) << "block 1: there is none";
    EXPECT_EQ(call(0x4F15, 0x0001, 1, 0).ax, VBE_FAILED) << "a second controller: there is none";
    EXPECT_EQ(call(0x4F15, 0x0002).ax, VBE_FAILED) << "writing: not offered";

    machine.video_bios.ddc = false;   // a VBE without the function: AX as for any unknown one
    CpuRegisters r = call(0x4F15, 0x0000);
    EXPECT_EQ(r.ax, call(0x4F7E).ax);
    EXPECT_NE(r.ax, VBE_DONE);
    machine.video_bios.ddc = true;
    machine.video_bios.vbe = false;
    EXPECT_EQ(call(0x4F15, 0x0001).ax, 0x4F15) << "no VBE at all";
}

// A mode set programs the CRT controller's vertical total for the rate the chip's field
// chooses: the VESA timing's lines, a field's for the interlaced mode, 449 in text mode. The
// lines are read back as a program reads them: CR06, bits 8 and 9 in CR07 (bits 0 and 5), bit
// 10 in CR5E bit 0; the register holds the total less 2.
TEST_F(Vbe, ModeSetProgramsTheVerticalTotal)
{
    struct {
        const char* chip;
        uint16_t mode;
        uint16_t lines;
        double khz;
    } cases[] = {
        // family 4: code 1 60 Hz, 2 72, 3 75, 4 85; at 800 and up code 0 is interlaced
        {"30=e1,2e=40,52=10,41=00", 0x101, 525, 31.5},   {"30=e1,2e=40,52=20,41=00", 0x101, 520, 37.4},
        {"30=e1,2e=40,52=30,41=00", 0x101, 500, 37.5},   {"30=e1,2e=40,52=40,41=00", 0x101, 509, 43.3},
        {"30=e1,2e=40,52=80,41=00", 0x103, 628, 37.7},   {"30=e1,2e=40,52=00,41=01", 0x103, 666, 48.0},
        {"30=e1,2e=40,52=80,41=01", 0x103, 625, 46.9},   {"30=e1,2e=40,52=00,41=02", 0x103, 631, 53.6},
        {"30=e1,2e=40,52=00,41=04", 0x105, 806, 48.4},   {"30=e1,2e=40,52=00,41=0c", 0x105, 800, 60.0},
        {"30=e1,2e=40,52=00,41=10", 0x105, 808, 68.7},   {"30=e1,2e=40,52=00,41=00", 0x105, 408, 35.5},
        {"30=e1,2e=40,52=00,41=20", 0x106, 1066, 64.0},  {"30=e1,2e=40,52=00,41=60", 0x106, 1066, 80.0},
        {"30=e1,2e=40,52=00,41=80", 0x106, 1072, 91.1},
        {"30=e1,2e=40,52=00,41=40", 0x106, 1066, 76.8},   // 72 Hz: the nearest, 75 Hz's
        // family 0: 800 code 0 is 56 Hz; 1024 code 3 is 70 Hz
        {"30=c7,52=00,5b=00", 0x103, 625, 35.0},         {"30=c7,52=00,5b=0c", 0x105, 806, 56.4},
    };
    auto lines = [&] {   // the registers hold the vertical total less 2
        return (reg(0x06) | (reg(0x07) & 0x01) << 8 | (reg(0x07) & 0x20) << 4 | (reg(0x5E) & 0x01) << 10) + 2;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + ", mode " + std::to_string(c.mode));
        install_chip(c.chip);
        ASSERT_EQ(call(0x4F02, c.mode).ax, VBE_DONE);
        EXPECT_EQ(lines(), c.lines);
        pc::Machine::VideoSignal signal = machine.video_signal();
        EXPECT_NEAR(signal.khz, c.khz, 0.05);
        EXPECT_NEAR(signal.khz * 1000, signal.hz * c.lines, 1.0) << "the horizontal rate is the vertical times the lines";
    }
    call(0x0003);
    EXPECT_EQ(lines(), 449) << "text mode";
    EXPECT_NEAR(machine.video_signal().khz, 31.43, 0.005) << "70 Hz x 449 lines";
}
