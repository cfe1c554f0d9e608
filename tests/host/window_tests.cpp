// The selection screen in a real SDL window under Xvfb, clicked with xdotool: what the window
// front end does with a person, a lost display and a missing sound device.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

const std::string SET = "New refresh rate set.\n";

}  // namespace

namespace {

bool have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string command_output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, got);
        pclose(p);
    }
    return out;
}

// A pixel of an X window dump (xwd, ZPixmap, true colour) as 0xRRGGBB.
uint32_t xwd_pixel(const std::string& dump, int x, int y)
{
    auto word = [&](size_t i) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(dump.data()) + 4 * i;
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    uint32_t header = word(0), byte_order = word(7), bytes_per_pixel = word(11) / 8, bytes_per_line = word(12),
             colours = word(19);
    size_t at = header + colours * 12 + size_t(y) * bytes_per_line + size_t(x) * bytes_per_pixel;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dump.data()) + at;
    if (byte_order == 0)   // least significant byte first: blue, green, red
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    const unsigned char* rgb = p + bytes_per_pixel - 3;
    return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
}

// A virtual X display of its own for one test.
class VirtualDisplay {
public:
    std::string name, x;   // ":N", and "DISPLAY=:N " to put before a command

    VirtualDisplay()
    {
        for (int attempt = 0; attempt < 5 && name.empty(); ++attempt)
            start();
        x = "DISPLAY=" + name + " ";
        for (int i = 0; i < 100 && !name.empty() &&
                        std::system((x + "xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) != 0;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~VirtualDisplay() { stop(); }
    // Ends the server (and with it every program still showing a window there).
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // The program's window (a window whose title has `title` in it), once it shows.
    std::string window(const std::string& title = "VRATESET") const
    {
        std::string id =
            command_output(x + "timeout 30 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
        return id.substr(0, id.find('\n'));
    }
    // A dump of the whole screen.
    std::string dump() const { return command_output(x + "xwd -root -silent"); }
    // Waits (10 s at most) until the pixel at (px, py) of the screen has `colour`.
    bool wait_for_pixel(int px, int py, uint32_t colour) const
    {
        for (int i = 0; i < 100; ++i) {
            std::string d = dump();
            if (d.size() > 100000 && xwd_pixel(d, px, py) == colour)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    pid_t pid_ = -1;

    // Starts Xvfb on a display number it picks itself and reports through a pipe.
    void start()
    {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(pipe_fds[0]);
            std::string fd = std::to_string(pipe_fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   nullptr);
            _exit(127);
        }
        close(pipe_fds[1]);
        std::string number;
        char c;
        while (read(pipe_fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipe_fds[0]);
        if (number.empty()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return;
        }
        name = ":" + number;
    }
};

std::vector<std::string> window_environment(const VirtualDisplay& screen)
{
    return {"DISPLAY=" + screen.name, "SDL_AUDIODRIVER=dummy"};
}

// The program on a machine, showing its window on `screen`.
class ProgramInWindow {
public:
    ProgramInWindow(VirtualDisplay& screen, const TempMachine& m, const std::vector<std::string>& env)
        : screen_(screen), run_(vrateset_command({m.option()}), env)
    {
    }
    // Waits until the window shows the selection screen, its display switched on (the program
    // then waits for the mouse): true with the window's id and its top left on the screen.
    bool wait_until_shown(std::string& window, int& left, int& top)
    {
        window = screen_.window();
        std::string geometry = command_output(screen_.x + "xdotool getwindowgeometry --shell " + window);
        if (window.empty() || geometry.find("X=") == std::string::npos || geometry.find("Y=") == std::string::npos)
            return false;
        std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &left);
        std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &top);
        const uint32_t CYAN = 0x00AAAA;   // the screen's background
        return screen_.wait_for_pixel(left + 320, top + 8, CYAN);
    }
    bool wait_for_err(const std::string& text) { return run_.wait_for_err(text, 20); }
    // Waits up to `seconds` for the program to end; a program that still waits then loses its
    // display, which ends it. What the run gave.
    RunResult finish(int seconds)
    {
        for (int i = 0; i < seconds * 10 && !run_.ended(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!run_.ended())
            screen_.stop();
        return run_.finish(10);
    }

private:
    VirtualDisplay& screen_;
    StartedRun run_;
};

}  // namespace

TEST(Window, APersonClicksInTheWindow)
{
    if (!have("Xvfb") || !have("xdotool") || !have("xwd"))
        GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << "Xvfb did not start";
    TempMachine m;
    ProgramInWindow program(screen, m, window_environment(screen));
    std::string window;
    int left = 0, top = 0;
    if (!program.wait_until_shown(window, left, top))
        FAIL() << "no window; the program said: " << program.finish(0).err;
    auto move = [&](int px, int py, const char* then) {
        std::system((screen.x + "xdotool mousemove " + std::to_string(left + px) + " " + std::to_string(top + py) +
                     then).c_str());
    };
    const uint32_t YELLOW = 0xFFFF55, GREY = 0xAAAAAA, WHITE = 0xFFFFFF;

    move(90, 165, " click 1");   // 640x480 at 60 Hz
    move(600, 30, "");           // the pointer out of the way
    EXPECT_TRUE(screen.wait_for_pixel(left + 90 + 4, top + 162 + 1, YELLOW)) << "the check mark moves there";
    std::string dump = screen.dump();
    EXPECT_EQ(xwd_pixel(dump, left + 90 + 4, top + 270 + 1), GREY) << "the old mark is gone";
    EXPECT_EQ(xwd_pixel(dump, left + 85, top + 160 + 3 * 36), WHITE) << "the old rate raised again";

    move(20, 20, " click 1");    // Exit: the dialog after a pause of up to a second
    EXPECT_TRUE(screen.wait_for_pixel(left + 300, top + 215, WHITE)) << "the dialog";
    move(210, 250, " click 1");  // Yes
    RunResult r = program.finish(20);

    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(r.out, SET);
    EXPECT_EQ(m.refresh_word(), 0x8107);
}

TEST(Window, LosingTheWindowEndsTheRunWithoutWritingAnything)
{
    if (!have("Xvfb") || !have("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << "Xvfb did not start";
    TempMachine m;
    std::string chip = m.chip_file(), autoexec = m.autoexec();
    ProgramInWindow program(screen, m, window_environment(screen));
    std::string window;
    int left = 0, top = 0;
    ASSERT_TRUE(program.wait_until_shown(window, left, top)) << "the screen is shown";
    std::system((screen.x + "xdotool mousemove 100 100 click 1 windowkill " + window).c_str());
    RunResult r = program.finish(20);
    EXPECT_EQ(r.exit_code, 130);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("vrateset: the connection to the display was lost; nothing was written\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(m.chip_file(), chip);
    EXPECT_EQ(m.autoexec(), autoexec);
}

TEST(Window, AWindowClosedUnderTheProgramEndsTheRunWithOneLine)
{
    if (!have("Xvfb") || !have("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << "Xvfb did not start";
    TempMachine m;
    std::string chip = m.chip_file();
    ProgramInWindow program(screen, m, window_environment(screen));
    std::string window;
    int left = 0, top = 0;
    ASSERT_TRUE(program.wait_until_shown(window, left, top)) << "the screen is shown";
    std::system((screen.x + "xdotool windowclose " + window).c_str());   // destroyed, as a window manager may
    RunResult r = program.finish(20);
    EXPECT_EQ(r.exit_code, 130);
    EXPECT_EQ(r.err, "vrateset: the window was closed; nothing was written\n") << "no X error report";
    EXPECT_EQ(m.chip_file(), chip);
}

TEST(Window, WithoutASoundDeviceTheSpeakerIsSilentAndSaysSoOnce)
{
    if (!have("Xvfb") || !have("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    if (access("/dev/snd", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sound device";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << "Xvfb did not start";
    TempMachine m;
    // The sound library as the system has it, without a sound device.
    ProgramInWindow program(screen, m, {"DISPLAY=" + screen.name});
    std::string window;
    int left = 0, top = 0;
    ASSERT_TRUE(program.wait_until_shown(window, left, top)) << "the screen is shown";
    auto click = [&](int px, int py) {
        std::system((screen.x + "xdotool mousemove " + std::to_string(left + px) + " " + std::to_string(top + py) +
                     " click 1").c_str());
    };
    // Clicks on the rate already selected (640x480, row 3) beep; the first says the speaker is
    // silent. Two more beeps, then Exit and No.
    click(95, 270);
    EXPECT_TRUE(program.wait_for_err("the speaker is silent"));
    click(95, 270);
    click(95, 270);
    click(20, 20);
    const uint32_t WHITE = 0xFFFFFF;
    EXPECT_TRUE(screen.wait_for_pixel(left + 300, top + 215, WHITE)) << "the dialog, after the pause";
    click(310, 250);   // No
    RunResult r = program.finish(10);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << "the sound library's own reports: " << r.err;
    const std::string silent = "vrateset: the speaker is silent";
    size_t first = r.err.find(silent);
    EXPECT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(silent, first + silent.size()), std::string::npos) << "said once: " << r.err;
}

// VRATETST in a window: the mode's size and refresh in the title, the retrace and the timer in
// real time, so the rate measured is the one the title gives (within what a busy host's
// scheduling may cost a poll); a key ends it.
TEST(Window, VratetstMeasuresTheRefreshInRealTime)
{
    if (!have("Xvfb") || !have("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << "Xvfb did not start";
    TempMachine m;
    StartedRun run({VRATETST_BINARY, m.option(), "800"}, window_environment(screen));
    std::string window = screen.window("VRATETST: 800x600");
    ASSERT_FALSE(window.empty()) << run.err_so_far();
    EXPECT_EQ(command_output(screen.x + "xdotool getwindowname " + window), "VRATETST: 800x600, 256 colours, 72.0 Hz, 48.0 kHz\n");
    // The key waits in the keyboard buffer while the 30 frames are measured.
    std::system((screen.x + "xdotool windowfocus --sync " + window + " key x >/dev/null 2>&1").c_str());
    RunResult r = run.finish(20);   // a key ends it, else 10 seconds
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.out.rfind("800x600: ", 0), 0u) << r.out;
    EXPECT_NEAR(std::atof(r.out.c_str() + 9), 72.0, 1.5) << r.out;
}
