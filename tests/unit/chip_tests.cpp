// Unlocking and identifying the chip, checked against the emulated chip's port traffic.
#include <gtest/gtest.h>

#include "pc_facts/ports.h"
#include "tests/support/machine_fixture.h"
#include "refresh/chip.h"
#include "refresh/rate_codes.h"

using Trace = std::vector<std::string>;

class ChipTest : public MachineTest {};

TEST_F(ChipTest, UnlockWritesBothLockRegistersInOrderAndOpensTheExtendedRegisters)
{
    // install_chip takes the same spec string as parse_chip_spec, here a preset-free register
    // list.
    install_chip("30=e1,2e=11,2f=40,52=27,41=85");
    EXPECT_EQ(read_register(Q7_REFRESH_LOW), 0xFF) << "locked register reads 0xFF";
    // Drops the port traffic of the read above, so the trace holds only what unlock_chip does.
    clear_trace();

    unlock_chip();

    // Each lock is an index write to 0x3D4 followed by a data write to 0x3D5. The 0x38 lock goes
    // before the 0x39 lock, and nothing is read.
    EXPECT_EQ(trace(), (Trace{"out 3d4 38", "out 3d5 48", "out 3d4 39", "out 3d5 a5"}));
    // The spec put 0x27 in register 0x52 and 0x85 in 0x41, so these reads show both extended
    // ranges opened.
    EXPECT_EQ(read_register(Q7_REFRESH_LOW), 0x27);
    EXPECT_EQ(read_register(Q7_REFRESH_HIGH), 0x85);
}

// One row of the identification table, also used as the generated test's name.
struct IdCase {
    const char* name;
    const char* chip;          // register values
    // The family that identify_chip must store; -1 means no chip was found.
    int16_t result;
    uint8_t second_reg;        // 0: left as it was
    bool adjusted;             // 1600x1200 moved to rate index 1
    // Each listed register must appear in the trace as an index write followed by a data read.
    std::vector<uint8_t> read; // registers read, in order
};

// GoogleTest calls this to print a failing parameter, so a failure names the row and its chip spec
// instead of raw bytes.
void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.chip << ")";
}

class CheckIdTest : public MachineTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(CheckIdTest, IdentifiesTheFamilyReadingOnlyWhatItNeeds)
{
    const IdCase& c = GetParam();
    // Register 0x38 starts out holding the byte that unlock_chip writes there, so the 0x30 range
    // reads open and the trace shows only identify_chip's reads.
    install_chip(std::string(c.chip) + ",38=48");
    RefreshState state = {};
    state.high_register = 0x99;   // marks "unchanged"
    // Any value other than 1 makes a move of the 1600x1200 row to index 1 visible.
    state.row_1600 = 5;

    identify_chip(&state);

    EXPECT_EQ(state.family, c.result);
    EXPECT_EQ(state.high_register, c.second_reg == 0 ? 0x99 : c.second_reg);
    EXPECT_EQ(state.row_1600, c.adjusted ? 1 : 5);
    // rate_offered is checked only when a chip was found. Index 1 must be offered exactly when the
    // row was moved, and index 5 exactly when it was not.
    if (c.result >= 0) {
        EXPECT_EQ(rate_offered(&state, 5, 1), c.adjusted);
        EXPECT_EQ(rate_offered(&state, 5, 5), !c.adjusted);
    }
    // The expected trace pairs each register's index write with a read of the value reg reports
    // for it.
    Trace expected;
    for (uint8_t r : c.read) {
        char a[16], b[16];
        std::snprintf(a, sizeof a, "out 3d4 %02x", r);
        std::snprintf(b, sizeof b, "in 3d5 %02x", reg(r));
        expected.push_back(a);
        expected.push_back(b);
    }
    EXPECT_EQ(trace(), expected) << "identifying only reads, in the order 30, 2e, 2f";
}

// The upper nibble of register 0x30 decides first: b, f and 0 mean no chip, c and d mean family 0,
// and e means register 0x2e is read. Only device 0x11 goes on to read revision 0x2f, where 0x40,
// 0x80 and 0xC0 give family 1 and other values give family 0. Device ids below 0x10, and the c and
// d chips, set the second register to 0x5B; ids from 0x10 up set 0x41.
INSTANTIATE_TEST_SUITE_P(
    OutcomeTable, CheckIdTest,
    ::testing::Values(
        IdCase{"NoQ7ChipB0", "30=b0", -1, 0, false, {0x30}}, IdCase{"NoQ7ChipF3", "30=f3", -1, 0, false, {0x30}},
        IdCase{"NoQ7Chip00", "30=00", -1, 0, false, {0x30}}, IdCase{"ChipC0", "30=c7", 0, 0x5B, false, {0x30}},
        IdCase{"ChipD0DrivesThe1600At60Hz", "30=d2", 0, 0x5B, true, {0x30}},
        IdCase{"ChipE0Device00", "30=e1,2e=00", 0, 0x5B, false, {0x30, 0x2e}},
        IdCase{"ChipE0Device0FTheOldHighRegister", "30=e1,2e=0f", 0, 0x5B, false, {0x30, 0x2e}},
        IdCase{"ChipE0Device10TheNewHighRegister", "30=e1,2e=10", 0, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device11Revision40", "30=e1,2e=11,2f=40", 1, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device11RevisionC0", "30=e1,2e=11,2f=c0", 1, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device11Revision80", "30=e1,2e=11,2f=80", 1, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device11Revision00", "30=e1,2e=11,2f=00", 0, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device11Revision81", "30=e1,2e=11,2f=81", 0, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device11Revision3F", "30=e1,2e=11,2f=3f", 0, 0x41, false, {0x30, 0x2e, 0x2f}},
        IdCase{"Device12", "30=e1,2e=12", 2, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device13", "30=e1,2e=13", 0, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device14", "30=e1,2e=14", 3, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device30", "30=e1,2e=30", 0, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device31", "30=e1,2e=31", 4, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device40", "30=ef,2e=40", 4, 0x41, false, {0x30, 0x2e}},
        IdCase{"Device41", "30=e1,2e=41", 0, 0x41, false, {0x30, 0x2e}},
        IdCase{"DeviceB0DrivesThe1600At60Hz", "30=e1,2e=b0", 0, 0x41, true, {0x30, 0x2e}},
        IdCase{"DeviceF0DrivesThe1600At60Hz", "30=e1,2e=f0", 0, 0x41, true, {0x30, 0x2e}}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

// Each named preset must be identified as the family its name carries, and the no-q7 preset as no
// chip (-1).
TEST_F(ChipTest, EveryPresetIsIdentifiedAsItsNameSays)
{
    struct Expect {
        const char* preset;
        int16_t id;
    };
    for (Expect e : {Expect{"family1", 1}, Expect{"family1-rev80", 1}, Expect{"family2", 2}, Expect{"family3", 3},
                     Expect{"family4", 4}, Expect{"family0-c0", 0}, Expect{"family0-d0", 0},
                     Expect{"family0-e0-old", 0}, Expect{"family0-e0-rev", 0}, Expect{"family0-e0-b0", 0},
                     Expect{"family0-e0-f0", 0}, Expect{"family0-e0-other", 0}, Expect{"no-q7", -1}}) {
        install_chip(e.preset);
        // Here the chip is unlocked explicitly, unlike CheckIdTest, where the lock register's
        // starting value opens the range.
        unlock_chip();
        // A fresh state for each preset, so no family carries over from the previous one.
        RefreshState state = {};
        identify_chip(&state);
        EXPECT_EQ(state.family, e.id) << e.preset;
    }
}
