// Kills and load: the program killed at random moments of an AUTOEXEC.BAT update, and many runs
// at once on one machine. AUTOEXEC.BAT is never damaged and the chip state and the line agree.
// STRESS_SCALE (default 1) multiplies the counts; make stress runs them eight times over.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

int scale()
{
    const char* s = std::getenv("STRESS_SCALE");
    return s != nullptr && std::atoi(s) > 0 ? std::atoi(s) : 1;
}

// The start-up file with its program line holding `word` after `lines` lines of its own.
std::string startup_file(const std::string& word, int lines = 3000)
{
    std::string text = "@ECHO OFF\r\n";
    for (int i = 0; i < lines; ++i)
        text += "ECHO line " + std::to_string(i) + " of a long start-up file\r\n";
    return text + "C:\\UTIL\\VRATESET " + word + "\r\nECHO end\r\n";
}

uint16_t word_in(const std::string& autoexec)
{
    size_t at = autoexec.find("VRATESET ");
    return at == std::string::npos ? 0 : uint16_t(std::stoul(autoexec.substr(at + 9), nullptr, 16));
}

}  // namespace

TEST(Stress, AKillAtAnyMomentOfAnUpdateLeavesTheOldOrTheNewFile)
{
    TempMachine m;
    const std::string forms[2][2] = {{"800", "3"}, {"800", "4"}};
    const std::string files[2] = {startup_file("81a7"), startup_file("8227")};   // after each form
    m.set_autoexec(files[1]);

    // How long an update takes here, to kill within it.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(m.run({forms[0][0], forms[0][1]}).exit_code, 2);
    double update_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(m.autoexec(), files[0]);

    std::mt19937 random(12345);
    // VRATESET.COM reads and writes this file about 40 times slower on the emulated CPU (every
    // memory write of the emulator costs about 100 ns): fewer kills for it, more with make stress.
    int kills = (testing_the_dos_program() ? 40 : 300) * scale(), old_file = 0, new_file = 0, put_back = 0;
    for (int i = 0; i < kills; ++i) {
        int next = (i + 1) % 2;   // the form that changes the file, from the other's outcome
        pid_t pid = start_vrateset({m.option(), forms[next][0], forms[next][1]});
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, int(update_us * 1.2))(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        bool gone = !path_exists(m.drive() + "/AUTOEXEC.BAT");
        if (gone) {
            ASSERT_TRUE(path_exists(m.drive() + "/T.$$$")) << "kill " << i << ": no AUTOEXEC.BAT and no T.$$$";
        } else {
            std::string now = m.autoexec();
            ASSERT_TRUE(now == files[0] || now == files[1]) << "kill " << i << ": a damaged AUTOEXEC.BAT";
            (now == files[next] ? new_file : old_file) += 1;
        }
        RunResult after = m.run({"/?"});   // the next run puts back what the kill left
        ASSERT_EQ(after.exit_code, 0);
        std::string now = m.autoexec();
        ASSERT_TRUE(now == files[0] || now == files[1]) << "kill " << i << ": after the next run";
        put_back += gone;
        ASSERT_EQ(m.drive_files(), std::vector<std::string>{"AUTOEXEC.BAT"}) << "kill " << i << ": a file left behind";
        // The killed run once more, whole: the next kill starts from its outcome.
        ASSERT_EQ(m.run({forms[next][0], forms[next][1]}).exit_code, 2);
        ASSERT_EQ(m.autoexec(), files[next]);
    }
    std::printf("%d kills in %.0f us updates: %d left the old file, %d the new, %d were put back by the next run\n",
                kills, update_us, old_file, new_file, put_back);
    EXPECT_GT(old_file, 0) << "some kills came before the new file was in place";
    EXPECT_GT(new_file, 0) << "some after";
}

TEST(Stress, SixtyRunsAtOnceWithBootsLoseNothingAndAgree)
{
    TempMachine m;
    m.set_autoexec(startup_file("8527", 300));
    const std::vector<std::vector<std::string>> forms = {{"640", "0"}, {"800", "4"}, {"1024", "3"}, {"1280", "2"},
                                                         {"5a3c"}, {"/?"}, {"--boot"}, {"640", "3"}};
    for (int round = 0; round < scale(); ++round) {
        std::vector<std::future<RunResult>> runs;
        for (int i = 0; i < 60; ++i) {
            std::vector<std::string> args = forms[size_t(i) % forms.size()];
            runs.push_back(std::async(std::launch::async, [&m, args] { return m.run(args); }));
        }
        for (auto& run : runs) {
            RunResult r = run.get();
            EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 2) << r.exit_code << ": " << r.err;
        }
        std::string autoexec = m.autoexec();
        EXPECT_EQ(autoexec.find("VRATESET"), autoexec.rfind("VRATESET")) << "one program line";
        EXPECT_NE(autoexec.find("ECHO line 299 of a long start-up file\r\nC:\\UTIL\\VRATESET "), std::string::npos);
        EXPECT_EQ(autoexec.substr(0, 11), "@ECHO OFF\r\n");
        EXPECT_EQ(autoexec.substr(autoexec.size() - 10), "ECHO end\r\n");
        EXPECT_EQ(word_in(autoexec) & 0xFFF0, m.refresh_word() & 0xFFF0) << "the chip and the line agree";
        EXPECT_EQ(m.drive_files(), std::vector<std::string>{"AUTOEXEC.BAT"});
    }
}
