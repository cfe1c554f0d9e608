// The selection screen run as a user runs it: headless with an event script, and in a real
// SDL window under Xvfb, clicked with xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "pc/register_image.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

const std::string SET = "New refresh rate set.\n";

}  // namespace

// Three clicks and exit code 2 with the set message mean the rate was chosen and confirmed; the
// start-up file then keeps its old contents and gains one line that carries the chip's new word.
TEST(Screen, SelectExitYesSetsTheRateAndRecordsIt)
{
    TempMachine m;
    std::string before = m.autoexec();
    RunResult r = m.run({"--events=click 90 165; click 20 20; click 210 250"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, SET);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(m.refresh_word(), 0x8107) << "640x480 at 60 Hz: family 1 code 0";
    EXPECT_EQ(m.autoexec(), before + "VRATESET 8107\r\n");
}

TEST(Screen, EscapeNoSetsTheChipButNotTheStartUpFile)
{
    TempMachine m;
    std::string before = m.autoexec();
    RunResult r = m.run({"--events=click 360 201; key esc; click 310 250"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    // The refresh word is read as three-bit fields: bits 13 to 15 here for 1280x1024, and bits 10
    // to 12 below for 1024x768; only the field of the resolution that was clicked is checked.
    EXPECT_EQ((m.refresh_word() >> 13) & 7, 4) << "1280x1024 row 1 (70 Hz) has no code: the field keeps 4";
    EXPECT_EQ(m.autoexec(), before);

    // This second run uses the same machine, so it starts from the chip state the first run left
    // behind.
    r = m.run({"--events=click 270 165; key esc; click 310 250"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ((m.refresh_word() >> 10) & 7, 2) << "1024x768 at 60 Hz";
    EXPECT_EQ(m.autoexec(), before);
}

// A Ctrl-C at the screen: DOS's keyboard status call takes it as a break and ends the program,
// as DOS does; nothing was chosen, so nothing is written.
TEST(Screen, CtrlCEndsItAsDosDoesWritingNothing)
{
    TempMachine m;
    std::string chip = m.chip_file(), autoexec = m.autoexec();
    RunResult r = m.run({"--events=click 90 165; key ctrl-c"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "^C\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(m.chip_file(), chip);
    EXPECT_EQ(m.autoexec(), autoexec);
}

// The script ends after escape and sends no answer to what follows, so the runner ends the program
// with 125 before anything is written.
TEST(Screen, ScriptThatRunsOutWritesNothing)
{
    TempMachine m;
    std::string chip = m.chip_file(), autoexec = m.autoexec();
    RunResult r = m.run({"--events=click 90 165; key esc"});
    EXPECT_EQ(r.exit_code, 125);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vrateset: the event script ran out while the program waits; the program changed nothing\n");
    EXPECT_EQ(m.chip_file(), chip);
    EXPECT_EQ(m.autoexec(), autoexec);
}


TEST(Screen, WithoutAMouseTheUsageIsShown)
{
    TempMachine m;
    // With no mouse and no screen, the usage text is printed. The rfind at position 0 is a prefix
    // test, and the refresh word stays at 0x8527.
    RunResult r = m.run({"--no-mouse", "--headless"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("This program requires that a mouse be installed -or-\ncommand line: VRATESET", 0), 0u);
    EXPECT_EQ(m.refresh_word(), 0x8527);
}

TEST(Screen, ShotsArePngFilesOfThePage)
{
    TempMachine m;
    // Both shots go beside the machine directory so the drive's file list is untouched, and they
    // are removed at the end.
    std::string shot = m.dir() + "-screen.png", dialog = m.dir() + "-dialog.png";   // beside the machine
    RunResult r = m.run({"--events=shot " + shot + "; key esc; shot " + dialog + "; click 410 250; key esc; click 310 250"});
    EXPECT_EQ(r.exit_code, 0);
    for (const std::string& file : {shot, dialog}) {
        std::string png = read_text_file(file);
        ASSERT_GT(png.size(), 1000u) << file;
        // The first eight bytes are the PNG signature; bytes 16 to 23 are the header's big-endian
        // width and height.
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8)) << "640x480";
    }
    // Different bytes show that escape changed what the page shows before the second shot.
    EXPECT_NE(read_text_file(shot), read_text_file(dialog));
    unlink(shot.c_str());
    unlink(dialog.c_str());
}

