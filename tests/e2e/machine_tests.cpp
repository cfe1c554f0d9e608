// The emulated PC around the program: the boot, AUTOEXEC.BAT updates that meet faults, and
// the tidying up after one that was cut short.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "host/register_file.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

const std::string SET = "New refresh rate set.\n";
const std::string NOT_UPDATED = "AUTOEXEC.BAT could not be updated.\n";

}  // namespace

TEST(Machine, BootPowerCyclesAndRunsTheSavedLine)
{
    TempMachine m;
    ASSERT_EQ(m.run({"1024", "4"}).exit_code, 2);
    uint16_t saved = m.refresh_word();
    ASSERT_EQ(m.run({"--chip=family1", "/?"}).exit_code, 0);   // same chip, power-on registers
    ASSERT_EQ(m.refresh_word(), 0x8527);
    m.set_autoexec(m.autoexec() + "REM done\r\n");

    RunResult r = run_vrateset({m.option(), "--boot"});

    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, SET);
    EXPECT_NE(r.err.find("boot: does:    PROMPT $P$G\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("boot: skipped: REM done\n"), std::string::npos) << r.err;
    EXPECT_EQ(m.refresh_word(), saved) << "the saved word came back";
}

TEST(Machine, AMachineWithoutAPowerOnFileKeepsItsChipOverAPowerCycle)
{
    // Made by hand: only the chip's registers now. A power cycle keeps the chip's identity.
    TempMachine m;
    ASSERT_EQ(m.run({"800", "3"}).exit_code, 2);
    unlink((m.dir() + "/power-on").c_str());
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    pc::RegisterImage chip = m.chip();
    EXPECT_EQ(chip[0x30], 0xe1);
    EXPECT_EQ(chip[0x2e], 0x11);
    EXPECT_EQ(chip[0x2f], 0x40);
    EXPECT_EQ(m.run({"/?"}).exit_code, 0) << "still a Q7 chip";
}

TEST(Machine, AProgramInAFolderWithADotKeepsItsOwnLine)
{
    // C:\UTIL.V2\VRATESET: the name is what follows the last backslash, not what precedes the
    // first dot, so the boot line is the program's line and no other is added.
    TempMachine m;
    m.set_autoexec("@ECHO OFF\r\nC:\\UTIL.V2\\VRATESET 5a3c\r\n");
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(m.autoexec(), "@ECHO OFF\r\nC:\\UTIL.V2\\VRATESET 5a37\r\n");
}

TEST(Machine, BootGoesOnPastALineThatWantsTheScreen)
{
    // No display at boot: the selection screen's line finds nobody and the next line still runs.
    TempMachine m;
    m.set_autoexec("VRATESET\r\nVRATESET 81a7\r\n");
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(m.refresh_word(), 0x81a7);
}

TEST(Machine, BootWithoutTheLineLeavesThePowerOnValues)
{
    TempMachine m;
    ASSERT_EQ(m.run({"5a3c"}).exit_code, 2);
    m.set_autoexec("@ECHO OFF\r\n");
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    pc::RegisterImage chip = m.chip();
    EXPECT_EQ(m.refresh_word(), 0x8527);
    EXPECT_EQ(chip[0x38], 0) << "locks closed again";
    EXPECT_EQ(chip[0x39], 0);
}

struct Fault {
    const char* what;
    std::function<void(const TempMachine&)> make;
    long file_size_limit;
};

void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.what;
}

class AutoexecFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(AutoexecFaults, TheChipIsSetAndTheFileStaysAsItWas)
{
    TempMachine m;
    std::string before = "@ECHO OFF\r\n" + std::string(3000, 'x') + "\r\nC:\\VRATESET 1234\r\n";
    m.set_autoexec(before);
    GetParam().make(m);

    RunResult r = m.run({"800", "3"}, {}, GetParam().file_size_limit);

    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, NOT_UPDATED + SET);
    EXPECT_EQ(m.refresh_word(), 0x81a7);
    chmod(m.drive().c_str(), 0755);
    chmod((m.drive() + "/AUTOEXEC.BAT").c_str(), 0644);
    if (m.autoexec_exists()) {
        EXPECT_EQ(m.autoexec(), before);
    }
    for (const std::string& name : m.drive_files())
        EXPECT_EQ(name, "AUTOEXEC.BAT") << "no temporary file stays behind";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AutoexecFaults,
    ::testing::Values(
        Fault{"ReadOnlyFile", [](const TempMachine& m) { chmod((m.drive() + "/AUTOEXEC.BAT").c_str(), 0444); }, -1},
        Fault{"WriteProtectedDrive", [](const TempMachine& m) { chmod(m.drive().c_str(), 0555); }, -1},
        Fault{"MissingDriveFolder", [](const TempMachine& m) { remove_tree(m.drive()); }, -1},
        Fault{"DiskFull", [](const TempMachine&) {}, 2048}),
    [](const auto& info) { return std::string(info.param.what); });

// A disk that fills up while the chip's state is written (a file size limit just below the
// chip file's size): the run says so and fails, and the old chip file stays, byte for byte.
TEST(Machine, AChipFileWrittenOnlyInPartIsNotPutInPlace)
{
    TempMachine m;
    const std::string before = m.chip_file();
    ASSERT_GT(before.size(), 80u) << "AUTOEXEC.BAT must fit the limit, the chip file not";
    RunResult r = m.run({"800", "3"}, {}, long(before.size()) - 1);
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_NE(r.err.find("the chip's state was not kept"), std::string::npos) << r.err;
    EXPECT_EQ(m.chip_file(), before);
    EXPECT_EQ(m.machine_files(), (std::vector<std::string>{"C", "chip", "lock", "power-on"})) << "nothing left behind";
}

TEST(Machine, EveryRunFirstPutsBackTheStartUpFileAnUpdateCutShort)
{
    // Cut between its renames, an update left the old file as T.$$$ and the new contents as
    // TMP.$$$; even the usage form puts the old file back and clears both away.
    TempMachine m;
    std::string before = m.autoexec();
    ASSERT_EQ(rename((m.drive() + "/AUTOEXEC.BAT").c_str(), (m.drive() + "/T.$$$").c_str()), 0);
    write_text_file(m.drive() + "/TMP.$$$", before + "VRATESET 81a7\r\n");

    RunResult r = m.run({"/?"});

    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(m.autoexec(), before);
    EXPECT_EQ(m.drive_files(), std::vector<std::string>{"AUTOEXEC.BAT"});
}

