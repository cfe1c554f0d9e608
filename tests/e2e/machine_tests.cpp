// The emulated PC around the program: host options, the machine directory, boot replay,
// and AUTOEXEC.BAT updates that meet faults or a second run.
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

bool one_line_on_stderr(const RunResult& r)
{
    return r.err.rfind("vrateset: ", 0) == 0 && r.err.find('\n') == r.err.size() - 1;
}

}  // namespace

TEST(Machine, NewMachineHasTheDefaultChipAndAStartUpFile)
{
    char name[] = "/tmp/vrateset-new-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string dir = std::string(name) + "/deeper/machine";
    RunResult r = run_vrateset({"--machine=" + dir, "/?"});
    EXPECT_EQ(r.exit_code, 0);
    pc::RegisterImage chip{};
    std::string error;
    ASSERT_TRUE(host::parse_register_file(read_text_file(dir + "/chip"), chip, error)) << error;
    EXPECT_EQ(chip[0x30], 0xe1);
    EXPECT_EQ(chip[0x2e], 0x11);
    EXPECT_EQ(chip[0x38], 0x48) << "the program unlocked the chip";
    EXPECT_EQ(read_text_file(dir + "/C/AUTOEXEC.BAT"), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\\r\n");
    system((std::string("rm -rf ") + name).c_str());
}

TEST(Machine, DefaultMachineLivesInTheStateFolder)
{
    char name[] = "/tmp/vrateset-home-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string home = name;
    EXPECT_EQ(run_vrateset({"800", "3"}, {"HOME=" + home, "XDG_STATE_HOME="}).exit_code, 2);
    EXPECT_NE(read_text_file(home + "/.local/state/vrateset/chip"), "");
    EXPECT_EQ(run_vrateset({"640", "4"}, {"XDG_STATE_HOME=" + home + "/xdg"}).exit_code, 2);
    EXPECT_NE(read_text_file(home + "/xdg/vrateset/C/AUTOEXEC.BAT"), "");
    system(("rm -rf " + home).c_str());
}

TEST(Machine, HelpListsHostOptionsAndDosForms)
{
    RunResult r = run_vrateset({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    for (const char* part : {"--machine=DIR", "--chip=SPEC", "--boot", "RES RATE", "/?", "family1"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

TEST(Machine, HostErrorsNameTheProblemAndChangeNothing)
{
    TempMachine m;
    std::string chip_before = m.chip_file(), autoexec_before = m.autoexec();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--frobnicate", "800", "3"}, "unknown option '--frobnicate'"},
        {{"--chip=family9", "800", "3"}, "unknown chip 'family9'"},
        {{"--chip=30=e1,52", "800", "3"}, "bad --chip value"},
        {{"--boot", "800"}, "--boot takes no DOS arguments"},
    };
    for (const Case& c : cases) {
        RunResult r = m.run(c.args);
        EXPECT_EQ(r.exit_code, 64) << c.says;
        EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(m.chip_file(), chip_before);
    EXPECT_EQ(m.autoexec(), autoexec_before);

    write_text_file(m.dir() + "/chip", "30=e1\n52=27\nbogus\n");
    RunResult r = m.run({"800", "3"});
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_EQ(r.err, "vrateset: '" + m.dir() + "/chip': line 3: expected XX=YY (register=value, hex), got 'bogus'\n");
    EXPECT_EQ(m.autoexec(), autoexec_before);

    RunResult not_dir = run_vrateset({"--machine=" + m.dir() + "/chip", "800", "3"});
    EXPECT_EQ(not_dir.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(not_dir)) << not_dir.err;
    EXPECT_NE(not_dir.err.find("lies in the machine directory"), std::string::npos) << not_dir.err;
}

TEST(Machine, ChipOptionInstallsAChipAfresh)
{
    TempMachine m;
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2);
    RunResult r = m.run({"--chip=30=e1,2e=12,52=23,41=6d", "/?"});
    EXPECT_EQ(r.exit_code, 0);
    pc::RegisterImage chip = m.chip();
    EXPECT_EQ(chip[0x2e], 0x12);
    EXPECT_EQ(chip[0x2f], 0x00) << "registers not named are 0";
    EXPECT_EQ(m.refresh_word(), 0x6d23);
}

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
    EXPECT_NE(r.err.find("skipped: PROMPT $P$G"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("skipped: REM done"), std::string::npos) << r.err;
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
        Fault{"MissingDriveFolder", [](const TempMachine& m) { system(("rm -rf " + m.drive()).c_str()); }, -1},
        Fault{"DiskFull", [](const TempMachine&) {}, 2048}),
    [](const auto& info) { return std::string(info.param.what); });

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

TEST(Machine, RunsAtOnceTakeTurnsAndLoseNoChange)
{
    TempMachine m;
    const std::vector<std::vector<std::string>> changes = {{"640", "0"}, {"800", "4"}, {"1024", "3"}, {"1280", "2"}};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<RunResult>> runs;
        for (const auto& args : changes)
            runs.push_back(std::async(std::launch::async, [&m, args] { return m.run(args); }));
        for (auto& run : runs)
            EXPECT_EQ(run.get().exit_code, 2);
    }
    // Family 1 codes: 640 index 0 -> 0, 800 index 4 -> 4, 1024 index 3 -> 4, 1280 index 2 -> 5.
    uint16_t expected = uint16_t((5 << 13) | (4 << 10) | (4 << 7) | (0 << 4) | 7);
    EXPECT_EQ(m.refresh_word(), expected);
    char line[32];
    std::snprintf(line, sizeof line, "VRATESET %x", expected);
    std::string text = m.autoexec();
    EXPECT_EQ(text.find("VRATESET"), text.rfind("VRATESET")) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}
