// The speaker beep: the timer's channel 2 programmed, the speaker gated on and off.
#include <gtest/gtest.h>

#include "tests/support/machine_fixture.h"
#include "util/beep.h"

using Trace = std::vector<std::string>;

// MachineTest supplies the emulated machine and the trace of its port accesses.
class BeepTest : public MachineTest {};

TEST_F(BeepTest, ProgramsChannelTwoAndRestoresPort61)
{
    // Port 61 starts at 0x30, so the test can check that beep leaves it as it found it.
    machine.speaker.control = 0x30;
    beep();
    std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), 7u);
    // 0xB6 selects channel 2, low then high byte, mode 3; the divisor 0x031B is 795, and 0x33 sets
    // port 61's two low bits to gate the tone onto the speaker.
    EXPECT_EQ((Trace(t.begin(), t.begin() + 5)),
              (Trace{"out 43 b6", "out 42 1b", "out 42 03", "in 61 30", "out 61 33"}));
    EXPECT_EQ((Trace(t.end() - 2, t.end())), (Trace{"in 61 33", "out 61 30"}));
    // Five setup accesses, 60,000 reads of port 61, the last being the one the restore masks from,
    // and one final write.
    EXPECT_EQ(t.size(), 5u + 60000u + 1u);
    EXPECT_EQ(machine.speaker.control, 0x30);
    ASSERT_EQ(machine.speaker.tones.size(), 1u);
    EXPECT_EQ(machine.speaker.tones[0].length_us, 60001u)
        << "a microsecond of bus time for each of the 60,000 reads, and the write that ends the tone";
    // 1,193,182 Hz / 795 ≈ 1500.85 Hz.
    EXPECT_NEAR(machine.speaker.tones[0].frequency_hz, 1500.8, 0.1);

    sound(1500, 0);
    ASSERT_EQ(machine.speaker.tones.size(), 2u);
    EXPECT_EQ(machine.speaker.tones[1].length_us, 1u) << "on and straight off: the write that ends it";
    // 1,193,182 / 1500 is 795.45, truncated to 795.
    EXPECT_EQ(machine.speaker.divisor, 795);
}
