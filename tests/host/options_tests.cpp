// The Linux program's own part, the same whatever program it runs: host options, the machine
// directory and its chip, the lock, event scripts refused before the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "host/register_file.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// The same rule as in the hostile tests: the "vrateset: " prefix and a single newline at the very
// end.
bool one_line_on_stderr(const RunResult& r)
{
    return r.err.rfind("vrateset: ", 0) == 0 && r.err.find('\n') == r.err.size() - 1;
}

}  // namespace

TEST(HostOptions, NewMachineHasTheDefaultChipAndAStartUpFile)
{
    char name[] = "/tmp/vrateset-new-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    // Removes the temporary tree when the test ends, including on an ASSERT that returns early.
    RemovedAtEnd removed{name};
    // Two missing levels below the temporary folder; the run must create them.
    std::string dir = std::string(name) + "/deeper/machine";
    RunResult r = run_vrateset({"--machine=" + dir, "/?"});
    EXPECT_EQ(r.exit_code, 0);
    // Value-initialised to zeros, so any register the file does not set reads as 0.
    pc::RegisterImage chip{};
    std::string error;
    ASSERT_TRUE(host::parse_register_file(read_text_file(dir + "/chip"), chip, error)) << error;
    EXPECT_EQ(chip[0x30], 0xe1);
    EXPECT_EQ(chip[0x2e], 0x11);
    EXPECT_EQ(chip[0x38], 0x48) << "the program unlocked the chip";
    // The startup file a new machine gets, with CRLF line ends.
    EXPECT_EQ(read_text_file(dir + "/C/AUTOEXEC.BAT"), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\\r\n");
}

TEST(HostOptions, DefaultMachineLivesInTheStateFolder)
{
    char name[] = "/tmp/vrateset-home-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string home = name;
    // A relative XDG_STATE_HOME would put a machine in the current folder: gone at the end, so
    // that a failure here does not fail every later run.
    RemovedAtEnd removed_home{home}, removed_relative{"relative"};
    // With XDG_STATE_HOME empty, the default machine goes under HOME/.local/state/vrateset.
    EXPECT_EQ(run_vrateset({"800", "3"}, {"HOME=" + home, "XDG_STATE_HOME="}).exit_code, 2);
    EXPECT_NE(read_text_file(home + "/.local/state/vrateset/chip"), "");
    // This run sets no HOME, so the absolute XDG_STATE_HOME alone decides the place:
    // XDG_STATE_HOME/vrateset.
    EXPECT_EQ(run_vrateset({"640", "4"}, {"XDG_STATE_HOME=" + home + "/xdg"}).exit_code, 2);
    EXPECT_NE(read_text_file(home + "/xdg/vrateset/C/AUTOEXEC.BAT"), "");
    // A relative XDG_STATE_HOME is no state folder (the base directory rules say to ignore it).
    std::string before = read_text_file(home + "/.local/state/vrateset/chip");
    EXPECT_EQ(run_vrateset({"1024", "4"}, {"HOME=" + home, "XDG_STATE_HOME=relative/state"}).exit_code, 2);
    // A different resolution changes the chip under ~/.local/state, which shows the relative value
    // was set aside there.
    EXPECT_NE(read_text_file(home + "/.local/state/vrateset/chip"), before) << "the run used ~/.local/state";
    EXPECT_FALSE(path_exists("relative"));
}

TEST(HostOptions, AMachineDirectoryNamedWithATrailingSlashIsTheSameMachine)
{
    TempMachine m;
    // As tab completion leaves it: "DIR/". The second run finds the machine the first made.
    EXPECT_EQ(run_vrateset({"--machine=" + m.dir() + "/", "800", "3"}).exit_code, 2);
    // A doubled slash names the same machine again; the word checked afterwards is the one left by
    // this second run.
    EXPECT_EQ(run_vrateset({"--machine=" + m.dir() + "//", "640", "4"}).exit_code, 2);
    EXPECT_EQ(m.refresh_word(), 0x81b7);
}

TEST(HostOptions, AChipThatDidNotChangeIsNotWrittenAgain)
{
    TempMachine m;   // its first run unlocked the chip
    struct stat before, after;
    // A written chip file is replaced by a new file, so its inode number changes, while a chip
    // left alone keeps its inode.
    ASSERT_EQ(stat((m.dir() + "/chip").c_str(), &before), 0);
    EXPECT_EQ(m.run({"/?"}).exit_code, 0);
    ASSERT_EQ(stat((m.dir() + "/chip").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the chip file was not replaced";
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2);
    ASSERT_EQ(stat((m.dir() + "/chip").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a change is written";
}

TEST(HostOptions, HelpListsHostOptionsAndDosForms)
{
    RunResult r = run_vrateset({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    for (const char* part : {"--machine=DIR", "--chip=SPEC", "--boot", "--config=NAME", "RES RATE", "/?", "family1"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;

    // vratetst's own: its forms and its .COM, and no --boot, which is vrateset's.
    RunResult t = run_command({VRATETST_BINARY, "--help"});
    EXPECT_EQ(t.exit_code, 0);
    for (const char* part : {"usage: vratetst", "vratetst RES RATE", "VRATETST.COM", "--video-memory=KB", "--no-vbe"})
        EXPECT_NE(t.out.find(part), std::string::npos) << part;
    EXPECT_EQ(t.out.find("--boot"), std::string::npos);
    // vratetst refuses --boot with 64 and the one line below.
    RunResult boot = run_command({VRATETST_BINARY, "--boot"});
    EXPECT_EQ(boot.exit_code, 64);
    EXPECT_EQ(boot.err, "vratetst: --boot runs the VRATESET lines of AUTOEXEC.BAT with VRATESET, not with VRATETST\n");
}

TEST(HostOptions, HostErrorsNameTheProblemAndChangeNothing)
{
    TempMachine m;
    std::string chip_before = m.chip_file(), autoexec_before = m.autoexec();
    // Each case pairs a refused command line with text its error line must contain.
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
    // None of the refused cases touched the chip or AUTOEXEC.BAT.
    EXPECT_EQ(m.chip_file(), chip_before);
    EXPECT_EQ(m.autoexec(), autoexec_before);

    // The third line is malformed, and the error names the file, the line number and the bad text.
    write_text_file(m.dir() + "/chip", "30=e1\n52=27\nbogus\n");
    RunResult r = m.run({"800", "3"});
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_EQ(r.err, "vrateset: '" + m.dir() + "/chip': line 3: expected XX=YY (register=value, hex), got 'bogus'\n");
    EXPECT_EQ(m.autoexec(), autoexec_before);

    // A --machine path pointing at a file inside a machine is refused.
    RunResult not_dir = run_vrateset({"--machine=" + m.dir() + "/chip", "800", "3"});
    EXPECT_EQ(not_dir.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(not_dir)) << not_dir.err;
    EXPECT_NE(not_dir.err.find("lies in the machine directory"), std::string::npos) << not_dir.err;
}

TEST(HostOptions, ChipOptionInstallsAChipAfresh)
{
    TempMachine m;
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2);
    // --chip replaces the whole register image with the spec, so state from the earlier 800 3 run
    // is not carried over.
    RunResult r = m.run({"--chip=30=e1,2e=12,52=23,41=6d", "/?"});
    EXPECT_EQ(r.exit_code, 0);
    pc::RegisterImage chip = m.chip();
    EXPECT_EQ(chip[0x2e], 0x12);
    // Register 0x2f is not named in the spec and comes out as 0.
    EXPECT_EQ(chip[0x2f], 0x00) << "registers not named are 0";
    EXPECT_EQ(m.refresh_word(), 0x6d23);
}

TEST(HostOptions, RunsAtOnceTakeTurnsAndLoseNoChange)
{
    TempMachine m;
    // Each change sets a different resolution, so whatever order the lock lets the runs take, the
    // final word holds all four.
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
    // %x writes lowercase hex without leading zeros, the form the line in AUTOEXEC.BAT is expected
    // to have, here "VRATESET b207".
    std::snprintf(line, sizeof line, "VRATESET %x", expected);
    std::string text = m.autoexec();
    // The first and last occurrences coincide, so the batch file holds at most one VRATESET line;
    // the next check makes sure there is one.
    EXPECT_EQ(text.find("VRATESET"), text.rfind("VRATESET")) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

TEST(HostOptions, BadScriptsAreRefusedBeforeTheRun)
{
    TempMachine m;
    // A click with one coordinate, a click outside the screen, an unknown key, an unknown command
    // and a shot with no path are each refused before the program runs.
    for (const char* script : {"--events=click 1", "--events=click 640 10", "--events=key escape", "--events=jump",
                               "--events=shot "}) {
        RunResult r = m.run({script});
        EXPECT_EQ(r.exit_code, 64) << script;
        EXPECT_EQ(r.err.rfind("vrateset: bad --events script: ", 0), 0u) << r.err;
    }
}
