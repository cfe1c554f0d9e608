// The DOS command-line forms, run as a user runs them: build/vrateset on a machine directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <tuple>

#include "pc/register_image.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// The usage text is compared byte for byte, spacing included; only the list of rates differs
// between families.
const std::string USAGE_HEAD =
    "command line: VRATESET  Res  Refreh-rate\n"
    "  Res is one of the following:\n"
    "    640 (640x480)\n    800 (800x600)\n    1024(1024x768) \n    1280(1280x1024)\n"
    "  Refresh-rate is one of the following:\n";
// Family 0's list starts at 56 Hz, so each index names a rate one step lower than for the other
// families.
const std::string USAGE_FAMILY0 =
    USAGE_HEAD + "    0 (56hz)\n    1 (60Hz)\n    2 (70Hz)\n    3 (72Hz)\n    4 (75Hz)\n    5 (Int.)\n\n";
const std::string USAGE_OTHERS =
    USAGE_HEAD + "    0 (60Hz)\n    1 (70Hz)\n    2 (72Hz)\n    3 (75Hz)\n    4 (85Hz)\n    5 (Int.)\n\n";
// MOUSE and RE_RUN frame both the invalid-rate block and the message for an unknown resolution.
const std::string MOUSE = "This program requires that a mouse be installed -or-\n";
const std::string RE_RUN = "Please re-run with above command line arguments or install a mouse.\n";
const std::string SET = "New refresh rate set.\n";
const std::string NOT_VALID = "Your input is not valid.\n";

// The text for a rate above 5 at a known resolution, which exits with 1; `family0` picks the 56 Hz
// list.
std::string bad_rate_block(bool family0)
{
    return "Invalid Refresh Rate for Resolution specified!\n\n" + MOUSE + "command line parameters are specified.\n\n" +
           "For Example:   VRATESET X Y\n\n" + "X equals one of the following:\n" + " 640\n 800\n 1024\n 1280\n\n" +
           "Y equals one of the following:\n" +
           (family0 ? " 0(56hz)\n 1(60Hz)\n 2(70Hz)\n 3(72Hz)\n 4(75Hz)\n 5(Int.)\n\n"
                    : " 0(60hz)\n 1(70Hz)\n 2(72Hz)\n 3(75Hz)\n 4(85Hz)\n 5(Int.)\n\n") +
           RE_RUN;
}

}  // namespace

// Default chip: family 1, register 0x52 = 0x27, register 0x41 = 0x85 (word 0x8527: codes
// 2, 2, 1, 4 = rate indexes 3, 2, 5, 0).
struct FormCase {
    // The arguments after the program name; the test puts the --dos option before them.
    std::vector<std::string> args;
    // In these cases 0 is help or an unknown resolution, 1 a bad rate, 2 a rate set and 3 input
    // that is not valid.
    int exit_code;
    std::string out;
    uint16_t word;   // the refresh word afterwards
};

// How a failure report shows a case: the command line as typed.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << "VRATESET";
    for (const std::string& arg : c.args)
        *os << " " << (arg.empty() ? "\"\"" : arg);
}

// A parameter prints as the DOS version, then the command line as typed.
void PrintTo(const std::tuple<FormCase, std::string>& c, std::ostream* os)
{
    *os << "DOS " << std::get<1>(c) << ": ";
    PrintTo(std::get<0>(c), os);
}

// Every form on the DOS versions the program runs on: 2.11 (no program path: the name is
// VRATESET), 3.0, 3.3 (the first with a commit call) and 5.0.
class CommandLineForms : public ::testing::TestWithParam<std::tuple<FormCase, std::string>> {};

TEST_P(CommandLineForms, MessageExitCodeAndChip)
{
    const FormCase& c = std::get<0>(GetParam());
    TempMachine m;
    std::string before = m.autoexec();

    std::vector<std::string> args = {"--dos=" + std::get<1>(GetParam())};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = m.run(args);

    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    // No form writes anything to stderr.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(m.refresh_word(), c.word);
    char line[32];   // an appended line has the word in four digits: it never grows again
    std::snprintf(line, sizeof line, "VRATESET %04x\r\n", c.word);
    // Only a run that set a rate (exit 2) appends a line to AUTOEXEC.BAT, e.g. "VRATESET 81a7\r\n"
    // for word 0x81a7; every other outcome leaves the file unchanged.
    EXPECT_EQ(m.autoexec(), c.exit_code == 2 ? before + line : before);
}

// Each form runs under all four DOS versions. E.g. 800 3 turns 0x8527 into 0x81a7: 800x600 takes
// code 3 in bits 7-9, 1024x768's rate 5, read from code 1, goes back as family 1's code 0, and the
// low bits 7 stay.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineForms,
    ::testing::Combine(::testing::Values(
        FormCase{{"/?"}, 0, USAGE_OTHERS, 0x8527}, FormCase{{"-?"}, 0, USAGE_OTHERS, 0x8527},
        FormCase{{"/h"}, 0, USAGE_OTHERS, 0x8527}, FormCase{{"-h", "800", "3"}, 0, USAGE_OTHERS, 0x8527},
        FormCase{{"/H"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527},
        FormCase{{"-H", "1"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527},
        FormCase{{"/help"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527},
        FormCase{{"15a3c"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527},
        FormCase{{"5a3c"}, 2, SET, 0x5a37}, FormCase{{"640"}, 2, SET, 0x0647},
        FormCase{{"ffff"}, 2, SET, 0xfff7}, FormCase{{"FFFF"}, 2, SET, 0xfff7},
        FormCase{{"5a3g"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527}, FormCase{{""}, 3, NOT_VALID + USAGE_OTHERS, 0x8527},
        // 640 rate 3 -> code 2 unchanged; 1024 index 5 is written back as code 0.
        FormCase{{"640", "3"}, 2, SET, 0x8127}, FormCase{{"0640", "3"}, 2, SET, 0x8127},
        FormCase{{"640", "0"}, 2, SET, 0x8107}, FormCase{{"640", "3x"}, 2, SET, 0x8127},
        FormCase{{"800", "3"}, 2, SET, 0x81a7}, FormCase{{"1024", "4"}, 2, SET, 0x9527},
        FormCase{{"1280", "5"}, 2, SET, 0x4127}, FormCase{{"800", "1"}, 2, SET, 0x8127},
        FormCase{{"640", "6"}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"640", "a"}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"640", "x"}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"640", ""}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"640", "10003"}, 1, bad_rate_block(false), 0x8527},
        // The rate is read as "%x" reads it, with a sign: -1 is FFFF, above 5.
        FormCase{{"640", "+3"}, 2, SET, 0x8127}, FormCase{{"640", "-0"}, 2, SET, 0x8107},
        FormCase{{"640", "-1"}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"700", "3"}, 0, MOUSE + USAGE_OTHERS + RE_RUN, 0x8527},
        FormCase{{"64a", "3"}, 0, MOUSE + USAGE_OTHERS + RE_RUN, 0x8527},
        FormCase{{"700", "9"}, 1, bad_rate_block(false), 0x8527},
        FormCase{{"6g0", "9"}, 3, NOT_VALID + USAGE_OTHERS, 0x8527}),
                       ::testing::Values("5.0", "3.3", "3.0", "2.11")),
    // Named after the DOS version, the chip and the arguments, as in "dos5_0_family1_800_3".
    [](const ::testing::TestParamInfo<std::tuple<FormCase, std::string>>& info) {
        // Dots in the version become underscores, since test names must be identifiers.
        std::string name = "dos" + std::get<1>(info.param) + "_family1";
        for (char& c : name)
            if (c == '.')
                c = '_';
        for (const std::string& arg : std::get<0>(info.param).args) {
            name += "_";
            // An empty argument still adds a name part, so "" and no argument give different
            // names.
            if (arg.empty())
                name += "empty";
            // Other characters are spelled out so "/?" and "-?" differ: "_slashq" and "_dashq";
            // any other sign becomes "x", as "+3" gives "_x3".
            for (char c : arg) {
                // The cast to unsigned char keeps isalnum defined for characters above 127.
                if (std::isalnum(static_cast<unsigned char>(c)))
                    name += c;
                else
                    name += c == '/' ? "slash" : (c == '-' ? "dash" : (c == '?' ? "q" : "x"));
            }
        }
        return name;
    });

// The family 0 machine shows the 56 Hz lists in the help and in the bad-rate block; an unknown
// resolution still ends in the help text.
TEST(CommandLine, FamilyZeroListsFiftySixHertzAsRateZero)
{
    TempMachine m("family0-c0");
    EXPECT_EQ(m.run({"/?"}).out, USAGE_FAMILY0);
    RunResult r = m.run({"640", "9"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, bad_rate_block(true));
    EXPECT_EQ(m.run({"700", "1"}).out, MOUSE + USAGE_FAMILY0 + RE_RUN);
}

TEST(CommandLine, RateWithoutACodeKeepsTheFieldAndStillSucceeds)
{
    // Family 0 (register 0x5B): 0x0b15 = 640 code 1; "56Hz" (index 0) has no code at 640x480.
    TempMachine m("family0-c0");
    RunResult r = m.run({"640", "0"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, SET);
    // 0x0070 masks the 640x480 field, bits 4-6; it stays at code 1 because CODE_OF_RATE has no
    // family 0 code for rate 0 in field 0.
    EXPECT_EQ(m.refresh_word(0x5b) & 0x0070, 0x0010);
}

TEST(CommandLine, WithoutASupportedChipEveryFormEndsWithStatusThree)
{
    // Without the chip, help, a rate, a word and no arguments all stop with status 3, and register
    // 0x52 is still 0 after all four runs.
    TempMachine m("no-q7");
    for (std::vector<std::string> args : {std::vector<std::string>{"/?"}, {"800", "3"}, {"5a3c"}, {}}) {
        RunResult r = m.run(args);
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_EQ(r.out, "This program requires a Q7 graphics chip.\n");
    }
    EXPECT_EQ(m.chip()[0x52], 0);
}

TEST(CommandLine, EveryPresetChipTakesARateAndReadsItBack)
{
    struct Case {
        const char* chip;
        uint8_t high;
    };
    // The presets differ in which register holds the high byte: 0x5b for family0-d0 and
    // family0-e0-old, 0x41 for the rest.
    for (Case c : {Case{"family1-rev80", 0x41}, Case{"family2", 0x41}, Case{"family3", 0x41}, Case{"family4", 0x41},
                   Case{"family0-d0", 0x5b}, Case{"family0-e0-old", 0x5b}, Case{"family0-e0-rev", 0x41},
                   Case{"family0-e0-b0", 0x41}, Case{"family0-e0-f0", 0x41}, Case{"family0-e0-other", 0x41}}) {
        TempMachine m(c.chip);
        EXPECT_EQ(m.run({"1280", "3"}).exit_code, 2) << c.chip;
        uint16_t word = m.refresh_word(c.high);
        EXPECT_EQ(m.run({"abcd"}).exit_code, 2) << c.chip;
        // "abcd" is written as it stands but for the low four bits, which keep the chip's, so only
        // the top twelve bits are compared.
        EXPECT_EQ(m.refresh_word(c.high) & 0xFFF0, 0xabc0) << c.chip;
        EXPECT_NE(word, 0) << c.chip;
    }
}

TEST(CommandLine, ThreeOrMoreArgumentsStartTheInteractiveMode)
{
    TempMachine m;
    // Three or more arguments open the selection screen; headless with no events, the run ends
    // with 125 and the chip keeps 0x8527.
    RunResult r = m.run({"--headless", "/x", "1", "2"});
    EXPECT_EQ(r.exit_code, 125) << "headless, with no events: it waits on the selection screen";
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(m.refresh_word(), 0x8527);
    // "/?" still prints the help and exits with 0 when more arguments follow, so the first
    // argument is checked before the count.
    EXPECT_EQ(m.run({"/?", "1", "2"}).exit_code, 0) << "the first argument is still checked";
}

TEST(CommandLine, RepeatedRunsKeepTheLinesUpToDate)
{
    TempMachine m;
    // Both lines run the program, whatever they redirect: what followed the word becomes blanks.
    m.set_autoexec("@ECHO OFF\r\nC:\\UTIL\\VRATESET 1234 >NUL\r\nVRATESET 1 >C:\\LOG\r\n");
    // Each program line gets the new word, and what followed it up to the line end becomes blanks,
    // so the line keeps its length: "1234 >NUL" is nine characters, "81a7" and five blanks.
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2);
    EXPECT_EQ(m.autoexec(), "@ECHO OFF\r\nC:\\UTIL\\VRATESET 81a7     \r\nVRATESET 81a7     \r\n");
    // 640 4 changes the 640x480 field from code 2 to 3, 0x81a7 to 0x81b7, in place, with the
    // blanks kept.
    EXPECT_EQ(m.run({"640", "4"}).exit_code, 2);
    EXPECT_EQ(m.autoexec(), "@ECHO OFF\r\nC:\\UTIL\\VRATESET 81b7     \r\nVRATESET 81b7     \r\n");

    // A file with no program line and no final line end gets a CRLF before the appended line.
    m.set_autoexec("PATH C:\\DOS");
    EXPECT_EQ(m.run({"640", "3"}).exit_code, 2);
    EXPECT_EQ(m.autoexec(), "PATH C:\\DOS\r\nVRATESET 81a7\r\n") << "a line of its own, with a line end";
    // The appended line already has four digits, so the next run rewrites it in place instead of
    // appending again.
    EXPECT_EQ(m.run({"640", "4"}).exit_code, 2);
    EXPECT_EQ(m.autoexec(), "PATH C:\\DOS\r\nVRATESET 81b7\r\n");
}
