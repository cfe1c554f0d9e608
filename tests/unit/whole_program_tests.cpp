// The whole program, native and as VRATESET.COM on the emulated CPU, on machines set up with
// what no command line reaches: little free memory, a power cut after any DOS call. VRATETST.COM
// keeps a tried rate with the same code, and is held to the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "pc_facts/services.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"

namespace {

std::string temporary_drive()
{
    char name[] = "/tmp/vrateset-whole-XXXXXX";
    return mkdtemp(name) != nullptr ? name : "";
}

}  // namespace

class WholeProgram : public ::testing::TestWithParam<Program> {
protected:
    std::string drive = temporary_drive();
    void TearDown() override { remove_tree(drive); }
};

// The programs that write AUTOEXEC.BAT: VRATESET RES RATE, and VRATETST RES RATE answered with Y.
class StartUpFileWriter : public WholeProgram {
protected:
    std::string keep_it() const { return GetParam() == Program::VRATETST_COM ? "key y" : ""; }
};

// Free memory from a little up to plenty, in steps: the program does not start (the .COM:
// DOS cannot load it, then its start-up finds too little and ends with exit code 8), then it
// starts but the save dialog finds no memory for what it covers (exit code 1, no message,
// nothing written), then it runs to its end. Never anything in between, never back.
TEST_P(WholeProgram, WithoutMemoryForTheDialogItEndsAtOnceAndWritesNothing)
{
    // 640x480 at 60 Hz, then Escape and Yes: the dialog needs about 12 KB for what it covers.
    const std::string events = "click 90 165; key esc; click 210 250";
    enum Outcome { NOT_LOADED, NO_MEMORY_TO_START, NO_MEMORY_FOR_THE_DIALOG, SAVED };
    Outcome last = NOT_LOADED;
    std::vector<Outcome> seen;
    for (uint32_t free = 0; free <= 72 * 1024; free += 2048) {
        write_text_file(drive + "/AUTOEXEC.BAT", "@ECHO OFF\r\n");
        InProcessRun run = run_in_process(
            [&](pc::Machine& m) {
                machine_with("family1", drive)(m);
                m.free_memory = free;
            },
            {}, events, GetParam());
        Outcome now;
        if (run.exit_code == -1) {   // the loader refused: nothing of the program ran
            now = NOT_LOADED;
        } else if (run.exit_code == 8) {
            now = NO_MEMORY_TO_START;
            EXPECT_EQ(run.out, "Not enough memory\r\n") << free;
        } else if (run.exit_code == 1) {
            now = NO_MEMORY_FOR_THE_DIALOG;
            EXPECT_EQ(run.out, "") << "no message: " << free;
            EXPECT_EQ(run.registers[0x52], 0x27) << "the chip is not written: " << free;
            EXPECT_EQ(run.registers[0x41], 0x85) << free;
            EXPECT_EQ(read_text_file(drive + "/AUTOEXEC.BAT"), "@ECHO OFF\r\n") << free;
        } else {
            ASSERT_EQ(run.exit_code, 2) << free;
            now = SAVED;
            EXPECT_EQ(run.out, "New refresh rate set.\r\n") << "as DOS writes it, CR LF";
            EXPECT_EQ(read_text_file(drive + "/AUTOEXEC.BAT"), "@ECHO OFF\r\nVRATESET 8107\r\n");
        }
        EXPECT_GE(now, last) << "at " << free << " bytes free";
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        last = now;
    }
    EXPECT_EQ(seen.back(), SAVED);
    EXPECT_NE(std::find(seen.begin(), seen.end(), NO_MEMORY_FOR_THE_DIALOG), seen.end());
    if (GetParam() == Program::COM) {
        EXPECT_EQ(seen.front(), NOT_LOADED);
        EXPECT_NE(std::find(seen.begin(), seen.end(), NO_MEMORY_TO_START), seen.end());
    }
}

// The power goes after the program's k-th DOS call, for every k: the next run on that drive
// finds AUTOEXEC.BAT old or new, and leaves no temporary file.
TEST_P(StartUpFileWriter, APowerCutAfterAnyDosCallLeavesTheOldOrTheNewStartUpFile)
{
    const std::string before = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 1234\r\nECHO end\r\n";
    const std::string after = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 81a7\r\nECHO end\r\n";
    const std::string autoexec = drive + "/AUTOEXEC.BAT";
    int cuts = 0;
    for (uint64_t k = 1;; ++k) {
        remove_tree(drive);
        mkdir(drive.c_str(), 0755);
        write_text_file(autoexec, before);
        InProcessRun cut = run_in_process(
            [&](pc::Machine& m) {
                machine_with("family1", drive)(m);
                m.dos.power_cut_after = k;
            },
            {"800", "3"}, keep_it(), GetParam());
        if (cut.exit_code == 2)
            break;   // every call of the run has been cut after once
        ASSERT_EQ(cut.exit_code, -1) << "cut after call " << k;
        ++cuts;
        InProcessRun next = run_in_process(machine_with("family1", drive), {"/?"}, "", GetParam());
        EXPECT_EQ(next.exit_code, 0);
        std::string now = path_exists(autoexec) ? read_text_file(autoexec) : "<none>";
        EXPECT_TRUE(now == before || now == after) << "cut after call " << k << ": " << now.substr(0, 40);
        EXPECT_FALSE(path_exists(drive + "/TMP.$$$") || path_exists(drive + "/T.$$$")) << "cut after call " << k;
    }
    EXPECT_GE(cuts, 15);
    EXPECT_EQ(read_text_file(autoexec), after);
}

// The program's k-th DOS call fails with an error (a disk error), for every k: the rate is set
// either way, and AUTOEXEC.BAT is the new file, or the old one with the message that it could
// not be updated. Only a failed delete may leave a temporary file, which the next run takes.
TEST_P(StartUpFileWriter, ADosCallThatFailsNeverLosesTheStartUpFile)
{
    const std::string before = "@ECHO OFF\r\n" + std::string(1500, 'x') + "\r\nC:\\UTIL\\VRATESET 1234\r\nECHO end\r\n";
    const std::string after = "@ECHO OFF\r\n" + std::string(1500, 'x') + "\r\nC:\\UTIL\\VRATESET 81a7\r\nECHO end\r\n";
    const std::string autoexec = drive + "/AUTOEXEC.BAT";
    const std::string NOT_UPDATED = "AUTOEXEC.BAT could not be updated.\r\n";
    int reported = 0;
    uint64_t calls = run_in_process(machine_with("family1", drive), {"/?"}, "", GetParam()).dos_calls;
    for (uint64_t k = 1; k <= calls + 20; ++k) {   // the run that writes makes more calls than /?
        remove_tree(drive + "/T.$$$");
        write_text_file(autoexec, before);
        InProcessRun run = run_in_process(
            [&](pc::Machine& m) {
                machine_with("family1", drive)(m);
                m.dos.fail_call = k;
                m.dos.fail_error = DOS_ERROR_ACCESS_DENIED;
            },
            {"800", "3"}, keep_it(), GetParam());
        ASSERT_EQ(run.exit_code, 2) << "call " << k;
        EXPECT_EQ(run.registers[0x41] << 8 | run.registers[0x52], 0x81a7) << "call " << k;
        std::string now = path_exists(autoexec) ? read_text_file(autoexec) : "<none>";
        bool said = run.out.find(NOT_UPDATED) != std::string::npos;
        reported += said;
        EXPECT_EQ(now, said ? before : after) << "call " << k << ": " << run.out;
        EXPECT_FALSE(path_exists(drive + "/TMP.$$$")) << "call " << k;
        if (path_exists(drive + "/T.$$$")) {   // a delete failed: the next run takes it away
            EXPECT_EQ(run_in_process(machine_with("family1", drive), {"/?"}, "", GetParam()).exit_code, 0);
            EXPECT_FALSE(path_exists(drive + "/T.$$$")) << "call " << k;
        }
        if (k >= run.dos_calls)
            break;   // every call of the run has failed once
    }
    EXPECT_GE(reported, 8) << "opens, reads, creates, writes, commit, closes and renames each failed once";
}

// VRATETST.COM with little memory: not loaded, then "Not enough memory" (exit code 8), then
// it runs; never anything in between. Its output goes through DOS with CR LF.
TEST(WholeVratetst, MemoryAndOutput)
{
    std::string drive = temporary_drive();
    enum Outcome { NOT_LOADED, NO_MEMORY_TO_START, MEASURED };
    Outcome last = NOT_LOADED;
    for (uint32_t free = 0; free <= 72 * 1024; free += 4096) {
        InProcessRun run = run_in_process(
            [&](pc::Machine& m) {
                machine_with("family1", drive)(m);
                m.free_memory = free;
            },
            {"800"}, "key x", Program::VRATETST_COM);
        Outcome now = run.exit_code == -1 ? NOT_LOADED : run.exit_code == 8 ? NO_MEMORY_TO_START : MEASURED;
        if (now == NO_MEMORY_TO_START) {
            EXPECT_EQ(run.out, "Not enough memory\r\n") << free;
        } else if (now == MEASURED) {
            EXPECT_EQ(run.out, "800x600: 72.0 Hz, 48.0 kHz measured.\r\n") << free;
        }
        EXPECT_GE(now, last) << "at " << free << " bytes free";
        last = now;
    }
    EXPECT_EQ(last, MEASURED);
    remove_tree(drive);
}

// Keys typed ahead are all taken out of the buffer before VRATETST ends, through the BIOS, on
// every path: none reaches the DOS prompt, and a Ctrl-C among them is no DOS break (which
// would end the program saying "^C" with the rate kept and exit code 0).
TEST(WholeVratetst, KeysTypedAheadAreTakenAtTheEnd)
{
    std::string drive = temporary_drive();
    struct Case {
        std::vector<std::string> args;
        const char* events;
        int exit_code;
        std::string out;
    };
    const Case cases[] = {
        {{"800", "4"}, "keys y ctrl-c x", 2, "New refresh rate set.\r\n"},
        {{"800", "4"}, "keys n ctrl-c x", 0, "Refresh rate not changed.\r\n"},
        {{"800"}, "keys a ctrl-c x", 0, "800x600: 72.0 Hz, 48.0 kHz measured.\r\n"},
        {{"800", "4"}, "wait 15; keys y x", 0, "Refresh rate not changed.\r\n"},
    };
    for (const Case& c : cases) {
        InProcessRun run = run_in_process(machine_with("family1", drive), c.args, c.events, Program::VRATETST_COM);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.events;
        EXPECT_EQ(run.out, c.out) << c.events;
        EXPECT_FALSE(run.keys_left) << c.events;
    }
    remove_tree(drive);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WholeProgram, ::testing::Values(Program::NATIVE, Program::COM),
                         [](const auto& info) { return info.param == Program::NATIVE ? "native" : "com"; });
INSTANTIATE_TEST_SUITE_P(EveryWriter, StartUpFileWriter,
                         ::testing::Values(Program::NATIVE, Program::COM, Program::VRATETST_COM),
                         [](const auto& info) {
                             return info.param == Program::NATIVE ? "native" : info.param == Program::COM ? "com" : "vratetst_com";
                         });
