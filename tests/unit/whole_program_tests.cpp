// The whole program, native and as VRATESET.COM on the emulated CPU, on machines set up with
// what no command line reaches: little free memory, a power cut after any DOS call.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/pc_services.h"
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

TEST_P(WholeProgram, WithoutMemoryForTheDialogItEndsAtOnceAndWritesNothing)
{
    // 640x480 at 60 Hz, then Escape and Yes: the dialog needs about 12 KB for what it covers.
    const std::string events = "click 90 165; key esc; click 210 250";
    write_text_file(drive + "/AUTOEXEC.BAT", "@ECHO OFF\r\n");
    auto with_free_memory = [&](uint32_t bytes) {
        return [this, bytes](pc::Machine& m) {
            machine_with("family1", drive)(m);
            m.free_memory = bytes;
        };
    };
    InProcessRun starved = run_in_process(with_free_memory(1000), {}, events, GetParam());
    EXPECT_EQ(starved.exit_code, 1);
    EXPECT_EQ(starved.out, "") << "no message";
    EXPECT_EQ(starved.registers[0x52], 0x27) << "the chip is not written";
    EXPECT_EQ(starved.registers[0x41], 0x85);
    EXPECT_EQ(read_text_file(drive + "/AUTOEXEC.BAT"), "@ECHO OFF\r\n");

    InProcessRun enough = run_in_process(with_free_memory(20000), {}, events, GetParam());
    EXPECT_EQ(enough.exit_code, 2);
    EXPECT_EQ(enough.out, "New refresh rate set.\r\n") << "as DOS writes it, CR LF";
    EXPECT_EQ(read_text_file(drive + "/AUTOEXEC.BAT"), "@ECHO OFF\r\nVRATESET 8107\r\n");
}

// The power goes after the program's k-th DOS call, for every k: the next run on that drive
// finds AUTOEXEC.BAT old or new, and leaves no temporary file.
TEST_P(WholeProgram, APowerCutAfterAnyDosCallLeavesTheOldOrTheNewStartUpFile)
{
    const std::string before = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 1234\r\nECHO end\r\n";
    const std::string after = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 81a7\r\nECHO end\r\n";
    const std::string autoexec = drive + "/AUTOEXEC.BAT";
    int cuts = 0;
    for (uint64_t k = 1;; ++k) {
        std::system(("rm -f " + drive + "/*").c_str());
        write_text_file(autoexec, before);
        InProcessRun cut = run_in_process(
            [&](pc::Machine& m) {
                machine_with("family1", drive)(m);
                m.dos.power_cut_after = k;
            },
            {"800", "3"}, "", GetParam());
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
TEST_P(WholeProgram, ADosCallThatFailsNeverLosesTheStartUpFile)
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
            {"800", "3"}, "", GetParam());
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

INSTANTIATE_TEST_SUITE_P(BothPrograms, WholeProgram, ::testing::Values(Program::NATIVE, Program::COM),
                         [](const auto& info) { return info.param == Program::NATIVE ? "native" : "com"; });
