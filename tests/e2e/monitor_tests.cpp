// VRATETST and the monitor: the report of the card, the monitor and the rates, the warning
// before a rate the monitor's EDID rules out, and what the emulated monitor shows out of range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "pc/monitor.h"
#include "tests/e2e/vratetst_facts.h"
#include "tests/support/files.h"
#include "tests/support/png_file.h"
#include "tests/support/run_program.h"

namespace {

const std::string NOT_CHANGED = "Refresh rate not changed.\n";
const std::string SET = "New refresh rate set.\n";
const std::string NO_LIMITS = "The monitor does not report its limits.\n";

std::string trimmed(const std::string& s)
{
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// The report's cell of resolution `column` in its row for rate `rate`: the row begins with the
// rate index, the cells stand at columns 14, 27, 40 and 53.
std::string cell(const std::vector<std::string>& report, int rate, int column)
{
    for (const std::string& line : report)
        if (line.size() > 14 && line[0] == char('0' + rate) && line[1] == ' ') {
            size_t start = 14 + 13 * size_t(column);
            return start < line.size() ? trimmed(line.substr(start, 13)) : "";
        }
    return "<no row>";
}

std::string khz_text(double khz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kHz", khz);
    return text;
}

// An EDID block of a preset, written to a file beside the machine, changed by `damage`.
std::string edid_file(const TempMachine& m, const std::string& preset, void (*damage)(uint8_t*) = nullptr)
{
    std::array<uint8_t, 128> block = pc::build_edid(*pc::find_monitor_preset(preset));
    if (damage != nullptr)
        damage(block.data());
    std::string path = m.dir() + "-edid.bin";
    write_text_file(path, std::string(block.begin(), block.end()));
    return path;
}

}  // namespace

// Every monitor preset with every chip family: each resolution's rates with their horizontal
// frequencies, the current one marked, and exactly those outside the monitor's range marked
// when the monitor reports its limits.
class Report : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Report, MarksTheCurrentRatesAndThoseTheMonitorCannotTake)
{
    const MonitorFacts& monitor = MONITORS[std::get<0>(GetParam())];
    const Family& family = FAMILIES[std::get<1>(GetParam())];
    TempMachine m(family.preset);
    int current[4];
    for (int column = 0; column < 4; ++column) {   // the last rate each resolution offers
        current[column] = family.offered[column].back();
        ASSERT_EQ(m.run({RESOLUTIONS[column], std::to_string(current[column])}).exit_code, 2);
    }

    RunResult r = m.run_vratetst({"--monitor=" + std::string(monitor.name)});

    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> report = lines_of(r.out);
    EXPECT_LE(report.size(), 25u) << "it fits the screen";
    for (const std::string& line : report)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(r.out.find(NO_LIMITS) != std::string::npos, !monitor.known) << r.out;
    for (int column = 0; column < 4; ++column)
        for (int rate = 0; rate < 6; ++rate) {
            const std::vector<int>& offered = family.offered[column];
            std::string expected = "-";
            if (std::find(offered.begin(), offered.end(), rate) != offered.end()) {
                double khz = khz_of(family, column, rate);
                expected = khz_text(khz);
                if (rate == current[column])
                    expected += " *";
                if (monitor.known && !takes(monitor, khz, family.hz[rate]))
                    expected += " !";
            }
            EXPECT_EQ(cell(report, rate, column), expected) << SIZES[column] << " rate " << rate << "\n" << r.out;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryMonitorEveryFamily, Report,
                         ::testing::Combine(::testing::Range(0, int(std::size(MONITORS))),
                                            ::testing::Range(0, int(std::size(FAMILIES)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string name = std::string(MONITORS[std::get<0>(info.param)].name) + "_" +
                                                FAMILIES[std::get<1>(info.param)].preset;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// The whole report, for a monitor that reports its limits and one that does not.
TEST(Report, AsTheFixturesShowIt)
{
    for (const char* monitor : {"crt17", "vga"}) {
        TempMachine m;
        RunResult r = m.run_vratetst({std::string("--monitor=") + monitor});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, read_text_file(std::string(VRATESET_SOURCE_DIR "/tests/fixtures/report_") + monitor + ".txt"))
            << monitor;
    }
}

// Where no limits reach the program: no VBE, no DDC function, a monitor without DDC or that
// does not answer, a block with a wrong checksum or header. A sound block it reads whatever
// the monitor is.
TEST(Report, ALimitIsTakenOnlyFromASoundBlock)
{
    struct Case {
        const char* what;
        std::vector<std::string> options;
        void (*damage)(uint8_t*);
        std::string monitor_line;   // "": none reported
    };
    const Case cases[] = {
        {"no VBE", {"--no-vbe"}, nullptr, ""},
        {"no DDC function", {"--no-ddc"}, nullptr, ""},
        {"no DDC", {"--monitor=vga"}, nullptr, ""},
        {"no answer", {"--monitor=none"}, nullptr, ""},
        {"wrong checksum", {"--edid="}, [](uint8_t* b) { b[127] = uint8_t(b[127] + 1); }, ""},
        {"wrong header", {"--edid="}, [](uint8_t* b) { b[7] = 0xFF; b[127] = uint8_t(b[127] - 0xFF); }, ""},
        {"another monitor's block", {"--edid="}, nullptr, "Monitor: QXV CRT 21, made by QXV in 1999: 30-96 kHz, 50-160 Hz"},
    };
    for (const Case& c : cases) {
        TempMachine m;
        std::vector<std::string> args = c.options;
        if (!args.empty() && args[0] == "--edid=")
            args[0] += edid_file(m, "crt21", c.damage);
        RunResult r = m.run_vratetst(args);
        EXPECT_EQ(r.exit_code, 0) << c.what << r.err;
        std::vector<std::string> report = lines_of(r.out);
        ASSERT_GE(report.size(), 4u) << c.what;
        EXPECT_EQ(report[3], c.monitor_line.empty() ? trimmed(NO_LIMITS.substr(0, NO_LIMITS.size() - 1)) : c.monitor_line)
            << c.what;
        if (c.what == std::string("no VBE")) {
            EXPECT_EQ(report[2], "Card:    no VESA BIOS (VBE): no modes to test");
        }
        unlink((m.dir() + "-edid.bin").c_str());
    }
}

// Before a rate the monitor's limits rule out, VRATETST says so and asks; nothing is written
// before the answer, and anything but Y (or nothing within 15 seconds) changes nothing.
TEST(Warning, BeforeARateTheMonitorCannotTake)
{
    const std::string warning = "The monitor takes 30-70 kHz, 50-120 Hz; 1280x1024 at 75 Hz needs 80.0 kHz.\n"
                                "Try it anyway (Y/N)?\n";
    // An interlaced rate's line would pass 80 columns: it breaks after the monitor's ranges.
    const std::string interlaced = "The monitor takes 30-38 kHz, 50-90 Hz;\n"
                                   "1280x1024 at 87 Hz interlaced needs 46.6 kHz.\nTry it anyway (Y/N)?\n";
    struct Case {
        const char* events;
        std::vector<std::string> args;
        int exit_code;
        std::string out;
    };
    const std::vector<std::string> at_75 = {"--video-memory=2048", "1280", "3"};
    for (const Case& c : {Case{"key n", at_75, 0, warning + NOT_CHANGED}, Case{"key esc", at_75, 0, warning + NOT_CHANGED},
                          Case{"wait 16; key y", at_75, 0, warning + NOT_CHANGED},
                          Case{"key y; key n", at_75, 0, warning + NOT_CHANGED},
                          Case{"key Y; key y", at_75, 2, warning + SET},
                          // A second Y typed ahead is no answer to the pattern's question.
                          Case{"keys y y", at_75, 0, warning + NOT_CHANGED},
                          Case{"key n", {"--monitor=svga15", "1280", "5"}, 0, interlaced + NOT_CHANGED},
                          // No mode to try it in: no question, the card's answer.
                          Case{"key y; key y", {"--video-memory=256", "1280", "3"}, 3,
                               "The card has no mode for that resolution.\n"}}) {
        TempMachine m, reference;
        const std::string autoexec = m.autoexec();
        uint16_t before = m.refresh_word();
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), std::string("--events=") + c.events);
        RunResult r = m.run_vratetst(args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.events;
        EXPECT_EQ(r.out, c.out) << c.events;
        if (c.exit_code == 2) {
            ASSERT_EQ(reference.run({"1280", "3"}).exit_code, 2);
            EXPECT_EQ(m.refresh_word(), reference.refresh_word());
            EXPECT_EQ(m.autoexec(), reference.autoexec());
        } else {
            EXPECT_EQ(m.refresh_word(), before) << c.events;
            EXPECT_EQ(m.autoexec(), autoexec) << c.events;
        }
    }
    // Within the range, or without limits, no question.
    struct Quiet {
        std::vector<std::string> args;
    };
    for (const Quiet& q : {Quiet{{"--events=key n", "1024", "4"}}, Quiet{{"--monitor=vga", "--events=key n", "800", "0"}},
                           Quiet{{"--monitor=none", "--video-memory=2048", "--events=key n", "1280", "3"}}}) {
        TempMachine m;
        RunResult r = m.run_vratetst(q.args);
        EXPECT_EQ(r.out, NOT_CHANGED) << q.args[q.args.size() - 2];
    }
}

// Out of its range the monitor shows black and its own box; video memory keeps the pattern,
// and the picture comes back with the rate.
TEST(OutOfRange, TheMonitorShowsWhyAndThePictureComesBack)
{
    TempMachine m;   // family 1: 1280x1024 at 60 Hz, 64 kHz, within crt17's range
    const std::string shot = m.dir() + "-shot.png";
    RunResult tried = m.run_vratetst({"--video-memory=2048", "--events=key y; shot " + shot + "; key n", "1280", "3"});
    ASSERT_EQ(tried.exit_code, 0) << tried.out << tried.err;
    ShotPicture p;
    std::string error;
    ASSERT_TRUE(read_png(shot, p, error)) << error;
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 1024);
    EXPECT_EQ(p.at(0, 0), 0x000000u) << "no frame: the picture is black";
    EXPECT_EQ(p.at(640, 512 - 40), 0x000000u) << "above the box";
    int white = 0;
    for (int y = 470; y < 554; ++y)
        for (int x = 540; x < 740; ++x)
            white += p.at(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 300) << "the box's frame and text";

    // Back at 60 Hz: the pattern, with its frame.
    RunResult back = m.run_vratetst({"--video-memory=2048", "--events=shot " + shot + "; key x", "1280"});
    ASSERT_EQ(back.exit_code, 0);
    EXPECT_EQ(back.out.rfind("1280x1024: 60.0 Hz, 64.0 kHz measured", 0), 0u) << back.out;
    ASSERT_TRUE(read_png(shot, p, error)) << error;
    EXPECT_EQ(p.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(p.at(1279, 1023), 0xFFFFFFu);
    unlink(shot.c_str());
}
