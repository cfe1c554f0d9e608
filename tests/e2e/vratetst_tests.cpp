// VRATETST run as the owner runs it: the rate measured after VRATESET set it, a rate tried and
// kept or given back, the cards and inputs it refuses, and the pattern it shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "pc/bios_fonts.h"
#include "tests/support/files.h"
#include "tests/support/png_file.h"
#include "tests/e2e/vratetst_facts.h"
#include "tests/support/run_program.h"

namespace {

const std::string NOT_CHANGED = "Refresh rate not changed.\n";
const std::string SET = "New refresh rate set.\n";
const std::string NO_VBE = "No VESA BIOS (VBE) answers: no resolution can be set.\n";
const std::string NO_RETRACE = "No vertical retrace to measure.\n";
const std::string NO_MODE = "The card has no mode for that resolution.\n";
const std::string USAGE =
    "command line: VRATETST  Res  [Refresh-rate]\n"
    "  Res: 640, 800, 1024 or 1280; Refresh-rate: 0 to 5, as for VRATESET\n"
    "Measures the rate at Res, tries a Refresh-rate (kept on Y); no Res: a report.\n\n";

struct Measured {
    double hz = -1, khz = -1;   // -1: the line is not of the form
};

// The rates in "1024x768: 75.0 Hz, 60.0 kHz measured." (or with ", interlaced"), for `size`.
Measured measured(const std::string& out, const std::string& size, bool interlaced)
{
    Measured m;
    std::string head = size + ": ";
    std::string tail = interlaced ? " kHz measured, interlaced.\n" : " kHz measured.\n";
    if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + tail.size() ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return m;
    std::string numbers = out.substr(head.size(), out.size() - head.size() - tail.size());   // "75.0 Hz, 60.0"
    size_t comma = numbers.find(" Hz, ");
    if (comma == std::string::npos)
        return m;
    auto one_decimal = [](const std::string& number) {
        size_t point = number.find('.');
        return point != std::string::npos && point > 0 && point + 2 == number.size() &&
               number.find_first_not_of("0123456789.") == std::string::npos;
    };
    std::string hz = numbers.substr(0, comma), khz = numbers.substr(comma + 5);
    if (one_decimal(hz) && one_decimal(khz)) {
        m.hz = std::atof(hz.c_str());
        m.khz = std::atof(khz.c_str());
    }
    return m;
}

}  // namespace

// Every family, resolution and rate it offers: set with VRATESET, then VRATETST Res measures
// the rate the family's label names.
class MeasuredRate : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(MeasuredRate, IsTheLabelOfTheRateSet)
{
    const Family& family = FAMILIES[std::get<0>(GetParam())];
    const int column = std::get<1>(GetParam());
    TempMachine m(family.preset);
    for (int rate : family.offered[column]) {
        SCOPED_TRACE("VRATESET " + std::string(RESOLUTIONS[column]) + " " + std::to_string(rate));
        RunResult set = m.run({RESOLUTIONS[column], std::to_string(rate)});
        ASSERT_EQ(set.exit_code, 2) << set.out << set.err;
        uint16_t word = m.refresh_word(family.preset[6] == '0' ? 0x5B : 0x41);

        RunResult r = m.run_vratetst({"--events=key x", RESOLUTIONS[column]});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        Measured got = measured(r.out, SIZES[column], rate == 5);
        EXPECT_NEAR(got.hz, family.hz[rate], 0.2) << r.out;
        // The lines come from the CRT controller: the horizontal rate is the measured one times them.
        EXPECT_NEAR(got.khz, khz_of(family, column, rate), 0.2) << r.out;
        EXPECT_EQ(m.refresh_word(family.preset[6] == '0' ? 0x5B : 0x41), word) << "measuring changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, MeasuredRate,
                         ::testing::Combine(::testing::Range(0, int(std::size(FAMILIES))), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string name = std::string(FAMILIES[std::get<0>(info.param)].preset) + "_" +
                                                RESOLUTIONS[std::get<1>(info.param)];
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// VRATETST Res Rate: the rate is tried, then kept with Y (the chip and AUTOEXEC.BAT exactly as
// VRATESET Res Rate leaves them) or given back (the chip and AUTOEXEC.BAT as before).
struct TryCase {
    const char* name;
    std::string events;   // "" = headless without a script: nobody presses anything
    bool kept;
};

void PrintTo(const TryCase& c, std::ostream* os)
{
    *os << "VRATETST 800 4 with events '" << c.events << "'";
}

class TriedRate : public ::testing::TestWithParam<TryCase> {};

TEST_P(TriedRate, KeptOnlyWithY)
{
    const TryCase& c = GetParam();
    TempMachine m, reference;
    const std::string autoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 8527\r\nSET TEMP=C:\\\r\n";
    m.set_autoexec(autoexec);
    reference.set_autoexec(autoexec);
    uint16_t before = m.refresh_word();
    RunResult expected = reference.run({"800", "4"});
    ASSERT_EQ(expected.exit_code, 2);
    ASSERT_NE(reference.refresh_word(), before);

    std::vector<std::string> args;
    if (!c.events.empty())
        args.push_back("--events=" + c.events);
    args.insert(args.end(), {"800", "4"});
    RunResult r = m.run_vratetst(args);

    EXPECT_EQ(r.err, "");
    if (c.kept) {
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, SET);
        EXPECT_EQ(m.refresh_word(), reference.refresh_word());
        EXPECT_EQ(m.autoexec(), reference.autoexec());
        EXPECT_NE(m.autoexec(), autoexec);
    } else {
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, NOT_CHANGED);
        EXPECT_EQ(m.refresh_word(), before);
        EXPECT_EQ(m.autoexec(), autoexec);
    }
    EXPECT_EQ(m.drive_files(), reference.drive_files()) << "no file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TriedRate,
    ::testing::Values(TryCase{"upper_Y", "key Y", true}, TryCase{"lower_y", "key y", true},
                      TryCase{"Y_after_14_seconds", "wait 14; key y", true},
                      TryCase{"Y_after_15_seconds", "wait 15; key y", false}, TryCase{"other_key", "key n", false},
                      // typed fast: the Ctrl-C after the Y is taken with the rest, no DOS break
                      TryCase{"Y_then_ctrl_c_typed_ahead", "keys y ctrl-c", true},
                      TryCase{"escape", "key esc", false}, TryCase{"timeout", "wait 16; key y", false},
                      // Ctrl-C is an answer: no DOS break leaves the tried rate behind
                      TryCase{"ctrl_c", "key ctrl-c", false}, TryCase{"script_ends_early", "wait 1", false},
                      TryCase{"nobody_there", "", false}),
    [](const ::testing::TestParamInfo<TryCase>& info) { return std::string(info.param.name); });

// A machine without AUTOEXEC.BAT gets VRATESET's line when the rate is kept.
TEST(TriedRate, KeptWithoutAutoexecWritesVratesetsLine)
{
    TempMachine m, reference;
    unlink((m.drive() + "/AUTOEXEC.BAT").c_str());
    unlink((reference.drive() + "/AUTOEXEC.BAT").c_str());
    ASSERT_EQ(reference.run({"1024", "3"}).exit_code, 2);
    RunResult r = m.run_vratetst({"--events=key y", "1024", "3"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(m.autoexec(), reference.autoexec());
    EXPECT_EQ(m.autoexec().compare(0, 9, "VRATESET "), 0) << m.autoexec();
}

// What VRATETST refuses, with the message, the exit code and nothing changed.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    std::string out;   // "USAGE": the usage text after "Your input is not valid.\n"
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << "VRATETST";
    for (const std::string& arg : c.args)
        *os << " " << (arg.empty() ? "\"\"" : arg);
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhyAndChangesNothing)
{
    const RefusedCase& c = GetParam();
    TempMachine m;
    std::string autoexec = m.autoexec();
    uint16_t before = m.refresh_word();
    RunResult r = m.run_vratetst(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out == "USAGE" ? "Your input is not valid.\n" + USAGE : c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(m.refresh_word(), before);
    EXPECT_EQ(m.autoexec(), autoexec);
}

const std::string BAD_RATE =
    "Invalid Refresh Rate for Resolution specified!\n\n"
    "This program requires that a mouse be installed -or-\ncommand line parameters are specified.\n\n"
    "For Example:   VRATETST X Y\n\nX equals one of the following:\n 640\n 800\n 1024\n 1280\n\n"
    "Y equals one of the following:\n 0(60hz)\n 1(70Hz)\n 2(72Hz)\n 3(75Hz)\n 4(85Hz)\n 5(Int.)\n\n"
    "Please re-run with above command line arguments or install a mouse.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"no_vbe", {"--no-vbe", "800"}, 3, NO_VBE},
        RefusedCase{"no_vbe_640", {"--no-vbe", "640"}, 3, NO_VBE},
        RefusedCase{"no_vbe_trying", {"--no-vbe", "1024", "4"}, 3, NO_VBE},   // the tried rate goes back
        RefusedCase{"no_1280_on_512K", {"--video-memory=512", "1280"}, 3, NO_MODE},
        RefusedCase{"no_1024_on_256K_trying", {"--video-memory=256", "1024", "1"}, 3, NO_MODE},
        RefusedCase{"no_retrace", {"--no-retrace", "800"}, 3, NO_RETRACE},
        RefusedCase{"no_retrace_trying", {"--no-retrace", "800", "4"}, 3, NO_RETRACE},
        RefusedCase{"unknown_resolution", {"1000"}, 3, "USAGE"},
        RefusedCase{"not_a_number", {"abc"}, 3, "USAGE"},
        RefusedCase{"five_digits", {"12345"}, 3, "USAGE"},
        RefusedCase{"empty", {""}, 3, "USAGE"},
        RefusedCase{"empty_trying", {"", "3"}, 3, "USAGE"},
        RefusedCase{"three_arguments", {"800", "3", "1"}, 3, "USAGE"},
        RefusedCase{"rate_6", {"800", "6"}, 1, BAD_RATE},
        RefusedCase{"rate_not_a_number", {"800", "x"}, 1, BAD_RATE},
        RefusedCase{"usage", {"/?"}, 0, USAGE},
        RefusedCase{"usage_h", {"-h"}, 0, USAGE}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(Refused, NoChip)
{
    TempMachine m("no-q7");
    RunResult r = m.run_vratetst({"800"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, "This program requires a Q7 graphics chip.\n");
}

// The 16-colour modes work where the card lacks the memory for the 256-colour one.
TEST(Fallback, SixteenColourModesMeasure)
{
    TempMachine m;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--video-memory=256", "--events=key x", "640"}, {"--video-memory=512", "--events=key x", "1024"},
             {"--video-memory=2048", "--events=key x", "1280"}}) {
        SCOPED_TRACE(args[0]);
        RunResult r = m.run_vratetst(args);
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        std::string size = args[2] == "640" ? "640x480" : args[2] == "1024" ? "1024x768" : "1280x1024";
        EXPECT_GT(measured(r.out, size, args[2] == "1024").hz, 0) << r.out;
    }
}

// The pattern in every mode: the frame on the outermost pixels, the grid inside it, and the
// resolution and the measured rate in the BIOS 8x16 font at the middle of the screen.
struct PatternCase {
    const char* name;
    int column;
    std::string card;   // a host option for the card ("" none)
};

void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << "VRATETST " << RESOLUTIONS[c.column] << " " << c.card;
}

class Pattern : public ::testing::TestWithParam<PatternCase> {};

namespace {

const uint32_t BLACK = 0x000000, GREY = 0xAAAAAA, WHITE = 0xFFFFFF, YELLOW = 0xFFFF55;

// True when `text` stands at line `line` (0 the middle of the screen, 1 below it) in `colour`
// exactly as the BIOS font draws it, on black.
::testing::AssertionResult text_at(const ShotPicture& p, int line, const std::string& text, uint32_t colour)
{
    int left = p.width / 2 - int(text.size()) * 4, top = p.height / 2 + line * 32;
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 16; ++row)
            for (int bit = 0; bit < 8; ++bit) {
                bool set = (pc::BIOS_FONT_8X16[uint8_t(text[i]) * 16 + row] & (0x80 >> bit)) != 0;
                uint32_t want = set ? colour : BLACK;
                int x = left + int(i) * 8 + bit, y = top + row;
                if (p.at(x, y) != want)
                    return ::testing::AssertionFailure() << "'" << text << "' character " << i << " at (" << x << ", "
                                                         << y << ") is " << std::hex << p.at(x, y);
            }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_P(Pattern, FrameGridAndText)
{
    const PatternCase& c = GetParam();
    const int w = WIDTHS[c.column], h = HEIGHTS[c.column];
    TempMachine m;
    std::string shot = m.dir() + "-pattern.png";   // beside the machine
    std::vector<std::string> args;
    if (!c.card.empty())
        args.push_back(c.card);
    args.insert(args.end(), {"--events=shot " + shot + "; key x", RESOLUTIONS[c.column]});
    RunResult r = m.run_vratetst(args);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

    ShotPicture p;
    std::string error;
    ASSERT_TRUE(read_png(shot, p, error)) << error;
    unlink(shot.c_str());
    ASSERT_EQ(p.width, w);
    ASSERT_EQ(p.height, h);

    // The frame: every outermost pixel white; just inside it black (no cell line there).
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(p.at(x, 0), WHITE) << x;
        ASSERT_EQ(p.at(x, h - 1), WHITE) << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(p.at(0, y), WHITE) << y;
        ASSERT_EQ(p.at(w - 1, y), WHITE) << y;
    }
    EXPECT_EQ(p.at(1, 1), BLACK);
    EXPECT_EQ(p.at(w - 2, h - 2), BLACK);
    // The grid: 8 columns and 6 rows of cells, grey lines inside the frame.
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(p.at(w * k / 8, h / 12), GREY) << "column line " << k;
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(p.at(w / 16, h * k / 6), GREY) << "row line " << k;
    EXPECT_EQ(p.at(w / 16, h / 12), BLACK) << "a cell's inside";

    // The text, on its black band over the grid: the size, and what was measured (as printed:
    // "75.0 Hz measured", or "87.0 Hz measured, interlaced").
    EXPECT_TRUE(text_at(p, 0, SIZES[c.column], WHITE));
    std::string measured = r.out.substr(r.out.find(": ") + 2);
    measured = measured.substr(0, measured.size() - 2);   // without ".\n"
    EXPECT_TRUE(text_at(p, 1, measured, YELLOW));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Pattern,
                         ::testing::Values(PatternCase{"vga_640_16_colours", 0, "--video-memory=256"},
                                           PatternCase{"vbe_640_256_colours", 0, ""},
                                           PatternCase{"vbe_800_256_colours", 1, ""},
                                           PatternCase{"vbe_800_16_colours", 1, "--video-memory=256"},
                                           PatternCase{"vbe_1024_256_colours", 2, ""},
                                           PatternCase{"vbe_1024_16_colours", 2, "--video-memory=512"},
                                           PatternCase{"vbe_1280_16_colours", 3, ""},
                                           PatternCase{"vbe_1280_256_colours", 3, "--video-memory=2048"}),
                         [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });
