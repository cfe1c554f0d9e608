// The boot: --boot reads C:\AUTOEXEC.BAT as COMMAND.COM does, a line at a time from the offset
// after the line before, while the program's own line rewrites the file under it. Every line
// must be read once, in order, and the file keep every byte outside the words.
#include <gtest/gtest.h>

#include <sstream>

#include "host/messages.h"
#include "tests/support/run_program.h"

namespace {

// The lines --boot listed, as "runs: TEXT" or "skipped: TEXT".
std::vector<std::string> boot_listing(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("boot: runs:    ", 0) == 0)
            lines.push_back("runs: " + line.substr(15));
        else if (line.rfind("boot: skipped: ", 0) == 0)
            lines.push_back("skipped: " + line.substr(15));
    }
    return lines;
}

struct BootCase {
    const char* name;
    std::string program_lines;   // the lines around which the others stand, with their line ends
    std::string after;           // what they are afterwards
    uint16_t word;               // the chip's refresh word afterwards
    std::string end = "\r\n";    // the line end of the other lines
    int lines_before = 2;
    std::string after_ctrl_z = "";   // bytes after a Ctrl-Z at the end of the file
};

void PrintTo(const BootCase& c, std::ostream* os)
{
    *os << c.name;
}

class Boot : public ::testing::TestWithParam<BootCase> {};

}  // namespace

// The family 1 chip powers on with the word 8527; the program keeps its low four bits (7).
TEST_P(Boot, EveryLineIsReadOnceInOrderAndOnlyTheWordsChange)
{
    const BootCase& c = GetParam();
    TempMachine m;
    std::string before, after_lines;
    std::vector<std::string> others_before;
    for (int i = 1; i <= c.lines_before; ++i) {
        others_before.push_back("SET LINE" + std::to_string(i) + "=" + std::string(size_t(i % 7), 'x'));
        before += others_before.back() + c.end;
    }
    const std::vector<std::string> others_after = {"ECHO>>C:\\LOG.TXT", "PATH C:\\DOS"};
    for (const std::string& line : others_after)
        after_lines += line + c.end;
    const std::string tail = c.after_ctrl_z.empty() ? "" : "\x1A" + c.after_ctrl_z;
    m.set_autoexec(before + c.program_lines + after_lines + tail);

    RunResult r = run_vrateset({m.option(), "--boot"});

    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(m.autoexec(), before + c.after + after_lines + tail);
    EXPECT_EQ(m.refresh_word(), c.word);

    // What DOS read: the other lines exactly, each program line as a run, nothing twice.
    std::vector<std::string> expected;
    for (const std::string& line : others_before)
        expected.push_back("skipped: " + line);
    std::vector<std::string> listing = boot_listing(r.err);
    size_t runs = 0;
    for (size_t i = expected.size(); i < listing.size() && listing[i].rfind("runs: ", 0) == 0; ++i)
        ++runs;
    EXPECT_GE(runs, 1u) << r.err;
    for (size_t i = 0; i < runs; ++i)
        expected.push_back(listing[expected.size()]);
    for (const std::string& line : others_after)
        expected.push_back("skipped: " + host::excerpt(line, 127));
    EXPECT_EQ(listing, expected) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    AutoexecLines, Boot,
    ::testing::Values(
        BootCase{"WordWrittenBackShorter", "VRATESET 001f\r\n", "VRATESET 17  \r\n", 0x0017},
        BootCase{"TrailingBlanks", "VRATESET 5a3c    \r\n", "VRATESET 5a37    \r\n", 0x5a37},
        BootCase{"TwoNumberForm", "VRATESET 800 3\r\n", "VRATESET 81a7 \r\n", 0x81a7},
        BootCase{"LfLineEndsWith35LinesBefore", "VRATESET 001f\n", "VRATESET 17  \n", 0x0017, "\n", 35},
        // The first line's run rewrites the second before DOS reads it: it runs the new word.
        BootCase{"TwoProgramLines", "VRATESET 5a3c\r\nC:\\UTIL\\VRATESET 800 3\r\n",
                 "VRATESET 5a37\r\nC:\\UTIL\\VRATESET 5a37 \r\n", 0x5a37},
        BootCase{"ASecondShorterLineGrowsAfterTheOneThatRan", "VRATESET 5a3c\r\nVRATESET 1\r\n",
                 "VRATESET 5a37\r\nVRATESET 5a37\r\n", 0x5a37},
        BootCase{"TextAfterACtrlZ", "VRATESET 001f\r\n", "VRATESET 17  \r\n", 0x0017, "\r\n", 2,
                 "VRATESET 1\r\nold text"},
        BootCase{"TheProgramsOwnExtension", "VRATESET.COM 5a3c\r\n", "VRATESET.COM 5a37\r\n", 0x5a37},
        BootCase{"ThePathAndExeExtension", "@C:\\UTIL\\VRATESET.EXE 800 3\r\n", "@C:\\UTIL\\VRATESET.EXE 81a7 \r\n",
                 0x81a7},
        BootCase{"ATabAfterTheName", "VRATESET\t001f\r\n", "VRATESET\t17  \r\n", 0x0017},
        BootCase{"LoadHigh", "LH /L:1 VRATESET 5a3c\r\n", "LH /L:1 VRATESET 5a37\r\n", 0x5a37}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootReading, ALineCutByDosRunsWithWhatDosKeptAndKeepsItsLength)
{
    // The word ends past the 127 characters DOS runs: the program gets "5a3", and the line
    // gets the word that run wrote, which fits; the next line is still read where it starts.
    TempMachine m;
    const std::string far_in = "C:\\" + std::string(111, 'D') + "\\VRATESET ";
    m.set_autoexec("ECHO a\r\n" + far_in + "5a3c\r\nECHO b\r\n");
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(m.refresh_word(), 0x05a7);
    EXPECT_EQ(m.autoexec(), "ECHO a\r\n" + far_in + "5a7 \r\nECHO b\r\n");
    EXPECT_EQ(boot_listing(r.err), (std::vector<std::string>{"skipped: ECHO a", "runs: " + far_in + "5a3", "skipped: ECHO b"}));
}
