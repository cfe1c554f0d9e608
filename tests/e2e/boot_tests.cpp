// The boot: --boot runs C:\AUTOEXEC.BAT as MS-DOS 6's COMMAND.COM does, a line at a time from
// the offset after the line before, while the program's own lines rewrite the file under it.
// Each case checks which lines DOS ran and what it did with them, what it printed, the file's
// bytes and the chip; then a second boot, which must write nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// The lines --boot listed, as "VERB: TEXT" ("runs: VRATESET 800 3", "fails: a7   [...]").
std::vector<std::string> boot_listing(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    const size_t TEXT_COLUMN = 15;   // "boot: " and the verb padded to 9
    while (std::getline(in, line)) {
        size_t colon = line.find(':', 6);
        if (line.rfind("boot: ", 0) == 0 && colon != std::string::npos && colon < TEXT_COLUMN &&
            line.size() >= TEXT_COLUMN)
            lines.push_back(line.substr(6, colon - 6) + ": " + line.substr(TEXT_COLUMN));
    }
    return lines;
}

std::string crlf_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

const std::string SET = "New refresh rate set.\n";

// Two sections of a CONFIG.SYS menu, each with a program line.
const std::string CONFIG_MENU = crlf_lines({"@ECHO OFF", "GOTO %CONFIG%", ":WORK", "VRATESET 800 3", "GOTO END",
                                            ":games", "VRATESET 1024 4", ":END", "ECHO %CONFIG% done"});
const std::string BAD_COMMAND = "Bad command or file name\n";

struct BootCase {
    const char* name;
    std::string before;                  // AUTOEXEC.BAT
    std::string after;                   // AUTOEXEC.BAT after the boot
    std::vector<std::string> listing;    // each line DOS read, with what it did: "runs: TEXT" ...
    std::string out;                     // what DOS and the program printed
    uint16_t word;                       // the chip's refresh word afterwards
    std::vector<std::string> options = {};                          // host options besides --boot
    std::vector<std::pair<std::string, std::string>> files = {};   // other files on drive C:
    int exit_code = 2;
};

void PrintTo(const BootCase& c, std::ostream* os)
{
    *os << c.name;
}

class Boot : public ::testing::TestWithParam<BootCase> {};

ino_t inode_of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// 35 lines of SET before the program's line, with LF line ends.
std::string many_lines()
{
    std::string text;
    for (int i = 1; i <= 35; ++i)
        text += "SET L" + std::to_string(i) + "=x\n";
    return text;
}

std::vector<std::string> many_listed()
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 35; ++i)
        lines.push_back("does: SET L" + std::to_string(i) + "=x");
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The family 1 chip powers on with the word 8527; the program keeps its low four bits (7).
// VRATESET 800 3 is 81a7, VRATESET 1024 4 is 9527.
TEST_P(Boot, DosRunsTheLinesItShouldAndTheFileKeepsEveryOtherByte)
{
    const BootCase& c = GetParam();
    TempMachine m;
    for (const auto& [name, text] : c.files) {
        if (name.find('/') != std::string::npos)
            mkdir((m.drive() + "/" + name.substr(0, name.find('/'))).c_str(), 0755);
        write_text_file(m.drive() + "/" + name, text);
    }
    m.set_autoexec(c.before);
    std::vector<std::string> args = {m.option(), "--boot"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    RunResult r = run_vrateset(args);

    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(boot_listing(r.err), c.listing) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(m.autoexec(), c.after);
    EXPECT_EQ(m.refresh_word(), c.word);

    // Booted again, every program line holds the word already: nothing is written.
    ino_t inode = inode_of(m.drive() + "/AUTOEXEC.BAT");
    RunResult again = run_vrateset(args);
    EXPECT_EQ(again.exit_code, c.exit_code) << again.err;
    EXPECT_EQ(m.autoexec(), c.after);
    EXPECT_EQ(inode_of(m.drive() + "/AUTOEXEC.BAT"), inode) << "the file was replaced";
    EXPECT_EQ(m.refresh_word(), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    AutoexecLines, Boot,
    ::testing::Values(
        // The program's line in its forms: only its word changes, within the line's length.
        BootCase{"WordWrittenBackShorter", crlf_lines({"@ECHO OFF", "SET A=1", "VRATESET 001f", "PATH C:\\DOS"}),
                 crlf_lines({"@ECHO OFF", "SET A=1", "VRATESET 17  ", "PATH C:\\DOS"}),
                 {"does: @ECHO OFF", "does: SET A=1", "runs: VRATESET 001f", "does: PATH C:\\DOS"}, SET, 0x0017},
        BootCase{"TrailingBlanks", crlf_lines({"@ECHO OFF", "VRATESET 5a3c    "}),
                 crlf_lines({"@ECHO OFF", "VRATESET 5a37    "}), {"does: @ECHO OFF", "runs: VRATESET 5a3c    "}, SET,
                 0x5a37},
        BootCase{"TwoNumberForm", crlf_lines({"@ECHO OFF", "VRATESET 800 3", "ECHO done"}),
                 crlf_lines({"@ECHO OFF", "VRATESET 81a7 ", "ECHO done"}),
                 {"does: @ECHO OFF", "runs: VRATESET 800 3", "does: ECHO done"}, SET + "done\n", 0x81a7},
        BootCase{"LfLineEndsWith35LinesBefore", "@ECHO OFF\n" + many_lines() + "VRATESET 001f\nECHO done\n",
                 "@ECHO OFF\n" + many_lines() + "VRATESET 17  \nECHO done\n",
                 std::vector<std::string>{"does: @ECHO OFF"} + many_listed() +
                     std::vector<std::string>{"runs: VRATESET 001f", "does: ECHO done"},
                 SET + "done\n", 0x0017},
        // The first line's run rewrites the second before DOS reads it: it runs the new word.
        BootCase{"TwoProgramLines", crlf_lines({"@ECHO OFF", "VRATESET 5a3c", "C:\\UTIL\\VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "VRATESET 5a37", "C:\\UTIL\\VRATESET 5a37 "}),
                 {"does: @ECHO OFF", "runs: VRATESET 5a3c", "runs: C:\\UTIL\\VRATESET 5a37 "}, SET + SET, 0x5a37},
        BootCase{"ASecondShorterLineGrowsAfterTheOneThatRan", crlf_lines({"@ECHO OFF", "VRATESET 5a3c", "VRATESET 1"}),
                 crlf_lines({"@ECHO OFF", "VRATESET 5a37", "VRATESET 5a37"}),
                 {"does: @ECHO OFF", "runs: VRATESET 5a3c", "runs: VRATESET 5a37"}, SET + SET, 0x5a37},
        BootCase{"TextAfterACtrlZ", crlf_lines({"@ECHO OFF", "VRATESET 001f"}) + "\x1AVRATESET 1\r\nold text",
                 crlf_lines({"@ECHO OFF", "VRATESET 17  "}) + "\x1AVRATESET 1\r\nold text",
                 {"does: @ECHO OFF", "runs: VRATESET 001f"}, SET, 0x0017},
        BootCase{"TheProgramsOwnExtension", crlf_lines({"@ECHO OFF", "VRATESET.COM 5a3c"}),
                 crlf_lines({"@ECHO OFF", "VRATESET.COM 5a37"}), {"does: @ECHO OFF", "runs: VRATESET.COM 5a3c"}, SET,
                 0x5a37},
        BootCase{"ThePathAndExeExtension", crlf_lines({"@C:\\UTIL\\VRATESET.EXE 800 3"}),
                 crlf_lines({"@C:\\UTIL\\VRATESET.EXE 81a7 "}), {"runs: @C:\\UTIL\\VRATESET.EXE 800 3"}, SET, 0x81a7},
        BootCase{"ATabAfterTheName", crlf_lines({"@ECHO OFF", "VRATESET\t001f"}),
                 crlf_lines({"@ECHO OFF", "VRATESET\t17  "}), {"does: @ECHO OFF", "runs: VRATESET\\x09001f"}, SET, 0x0017},
        BootCase{"LoadHigh", crlf_lines({"@ECHO OFF", "LH /L:1 VRATESET 5a3c"}),
                 crlf_lines({"@ECHO OFF", "LH /L:1 VRATESET 5a37"}), {"does: @ECHO OFF", "runs: LH /L:1 VRATESET 5a3c"},
                 SET, 0x5a37},

        // Lines that name the program but do not run it stay as they are.
        BootCase{"ThePathToTheProgramsFolder",
                 crlf_lines({"@ECHO OFF", "PATH C:\\VRATESET", "SET PATH=C:\\DOS;C:\\VRATESET", ":: C:\\VRATESET",
                             "ECHO Rate set by C:\\VRATESET", "VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "PATH C:\\VRATESET", "SET PATH=C:\\DOS;C:\\VRATESET", ":: C:\\VRATESET",
                             "ECHO Rate set by C:\\VRATESET", "VRATESET 81a7 "}),
                 {"does: @ECHO OFF", "does: PATH C:\\VRATESET", "does: SET PATH=C:\\DOS;C:\\VRATESET",
                  "skipped: :: C:\\VRATESET", "does: ECHO Rate set by C:\\VRATESET", "runs: VRATESET 800 3"},
                 "Rate set by C:\\VRATESET\n" + SET, 0x81a7},
        BootCase{"IfExistBeforeTheProgram", crlf_lines({"@ECHO OFF", "IF EXIST C:\\VRATESET.COM VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "IF EXIST C:\\VRATESET.COM VRATESET 81a7 "}),
                 {"does: @ECHO OFF", "runs: IF EXIST C:\\VRATESET.COM VRATESET 800 3"}, SET, 0x81a7, {},
                 {{"VRATESET.COM", "x"}}},
        BootCase{"IfExistFindsNothing", crlf_lines({"@ECHO OFF", "IF EXIST C:\\VRATESET.COM VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "IF EXIST C:\\VRATESET.COM VRATESET 800 3"}),
                 {"does: @ECHO OFF", "does: IF EXIST C:\\VRATESET.COM VRATESET 800 3"}, "", 0x8527, {}, {}, 0},
        BootCase{"IfErrorlevelAfterTheProgram",
                 crlf_lines({"@ECHO OFF", "VRATESET 800 3", "IF ERRORLEVEL 2 ECHO kept", "IF NOT ERRORLEVEL 2 ECHO lost",
                             "IF ERRORLEVEL 3 ECHO three", "IF NOT ERRORLEVEL 3 IF ERRORLEVEL 2 ECHO two"}),
                 crlf_lines({"@ECHO OFF", "VRATESET 81a7 ", "IF ERRORLEVEL 2 ECHO kept", "IF NOT ERRORLEVEL 2 ECHO lost",
                             "IF ERRORLEVEL 3 ECHO three", "IF NOT ERRORLEVEL 3 IF ERRORLEVEL 2 ECHO two"}),
                 {"does: @ECHO OFF", "runs: VRATESET 800 3", "does: IF ERRORLEVEL 2 ECHO kept",
                  "does: IF NOT ERRORLEVEL 2 ECHO lost", "does: IF ERRORLEVEL 3 ECHO three",
                  "does: IF NOT ERRORLEVEL 3 IF ERRORLEVEL 2 ECHO two"},
                 SET + "kept\ntwo\n", 0x81a7},

        // A CONFIG.SYS menu's sections: only the chosen one runs; both lines get the word.
        BootCase{"GotoConfigFirstSection",
                 CONFIG_MENU,
                 crlf_lines({"@ECHO OFF", "GOTO %CONFIG%", ":WORK", "VRATESET 81a7 ", "GOTO END", ":games",
                             "VRATESET 81a7  ", ":END", "ECHO %CONFIG% done"}),
                 {"does: @ECHO OFF", "does: GOTO %CONFIG%", "runs: VRATESET 800 3", "does: GOTO END",
                  "does: ECHO %CONFIG% done"},
                 SET + "Work done\n", 0x81a7, {"--config=Work"}},
        BootCase{"GotoConfigSecondSection",
                 CONFIG_MENU,
                 crlf_lines({"@ECHO OFF", "GOTO %CONFIG%", ":WORK", "VRATESET 9527 ", "GOTO END", ":games",
                             "VRATESET 9527  ", ":END", "ECHO %CONFIG% done"}),
                 {"does: @ECHO OFF", "does: GOTO %CONFIG%", "runs: VRATESET 1024 4", "skipped: :END",
                  "does: ECHO %CONFIG% done"},
                 SET + "GAMES done\n", 0x9527, {"--config=GAMES"}},
        BootCase{"AGotoWithoutItsLabelEndsTheBatch", crlf_lines({"@ECHO OFF", "GOTO %CONFIG%", "VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "GOTO %CONFIG%", "VRATESET 800 3"}),
                 {"does: @ECHO OFF", "fails: GOTO %CONFIG%   [Label not found]"}, "Label not found\n", 0x8527, {}, {},
                 0},

        // A bare line has no room for the word: it grows by five bytes, with four digits, and
        // DOS resumes that many bytes early. Skipped by GOTO before the running line, it makes
        // DOS run the tail of the running line once ("a7 "), and no other line is lost.
        BootCase{"AGotoSkipsABareLine", crlf_lines({"@ECHO OFF", "GOTO RUN", "VRATESET", ":RUN", "VRATESET 800 3",
                                                    "ECHO done"}),
                 crlf_lines({"@ECHO OFF", "GOTO RUN", "VRATESET 81a7", ":RUN", "VRATESET 81a7 ", "ECHO done"}),
                 {"does: @ECHO OFF", "does: GOTO RUN", "runs: VRATESET 800 3",
                  "fails: a7    [Bad command or file name]", "does: ECHO done"},
                 SET + BAD_COMMAND + "done\n", 0x81a7},
        // Four of them grow it by more than the running line: DOS resumes in the line before
        // (the label's tail), and runs the program's line a second time.
        BootCase{"AGotoSkipsFourBareLines",
                 crlf_lines({"@ECHO OFF", "GOTO RUN", "VRATESET", "VRATESET", "VRATESET", "VRATESET", ":RUN",
                             "VRATESET 800 3", "ECHO done"}),
                 crlf_lines({"@ECHO OFF", "GOTO RUN", "VRATESET 81a7", "VRATESET 81a7", "VRATESET 81a7",
                             "VRATESET 81a7", ":RUN", "VRATESET 81a7 ", "ECHO done"}),
                 {"does: @ECHO OFF", "does: GOTO RUN", "runs: VRATESET 800 3", "fails: UN   [Bad command or file name]",
                  "runs: VRATESET 81a7 ", "does: ECHO done"},
                 SET + BAD_COMMAND + SET + "done\n", 0x81a7},
        // The running line itself, bare: the selection screen at boot, answered with Yes.
        BootCase{"ABareLineAtBootAnsweredYes", crlf_lines({"@ECHO OFF", "VRATESET", "ECHO done"}),
                 crlf_lines({"@ECHO OFF", "VRATESET 8107", "ECHO done"}),
                 {"does: @ECHO OFF", "runs: VRATESET", "fails: 107   [Bad command or file name]", "does: ECHO done"},
                 SET + BAD_COMMAND + "done\n", 0x8107, {"--events=click 90 165; click 20 20; click 210 250"}},

        // What DOS prints with ECHO on: each line after the prompt, with an empty line before it.
        BootCase{"EchoOn", crlf_lines({"PROMPT $N$G", "ECHO hi", "VRATESET 800 3", "REM done", "@ECHO"}),
                 crlf_lines({"PROMPT $N$G", "ECHO hi", "VRATESET 81a7 ", "REM done", "@ECHO"}),
                 {"does: PROMPT $N$G", "does: ECHO hi", "runs: VRATESET 800 3", "skipped: REM done", "does: @ECHO"},
                 "\nC:\\>PROMPT $N$G\n\nC>ECHO hi\nhi\n\nC>VRATESET 800 3\n" + SET + "\nC>REM done\nECHO is on\n",
                 0x81a7},
        // The other lines: DOS's commands this model does not carry out, programs on drive C:,
        // and commands DOS cannot find.
        BootCase{"OtherCommands",
                 crlf_lines({"@ECHO OFF", "PATH C:\\DOS", "MOUSE", "LH C:\\DOS\\MOUSE.COM /Q", "CLS", "ECHO>>C:\\LOG.TXT",
                             "SETUP", "FIXPATH", "VRATESET 800 3"}),
                 crlf_lines({"@ECHO OFF", "PATH C:\\DOS", "MOUSE", "LH C:\\DOS\\MOUSE.COM /Q", "CLS", "ECHO>>C:\\LOG.TXT",
                             "SETUP", "FIXPATH", "VRATESET 81a7 "}),
                 {"does: @ECHO OFF", "does: PATH C:\\DOS", "not run: MOUSE   [a program on drive C:, C:\\DOS\\MOUSE.COM]",
                  "not run: LH C:\\DOS\\MOUSE.COM /Q   [a program on drive C:, C:\\DOS\\MOUSE.COM]",
                  "not run: CLS   [one of DOS's own commands, which this model does not carry out]",
                  "not run: ECHO>>C:\\LOG.TXT   [a redirection or pipe of DOS's own command]",
                  "not run: SETUP   [a batch file on drive C:, C:\\SETUP.BAT]",
                  "fails: FIXPATH   [Bad command or file name]", "runs: VRATESET 800 3"},
                 BAD_COMMAND + SET, 0x81a7, {}, {{"DOS/MOUSE.COM", "x"}, {"SETUP.BAT", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootReading, ALineCutByDosRunsWithWhatDosKeptAndKeepsItsLength)
{
    // The word ends past the 127 characters DOS runs: the program gets "5a3", and the line
    // gets the word that run wrote, which fits; the next line is still read where it starts.
    TempMachine m;
    const std::string far_in = "C:\\" + std::string(111, 'D') + "\\VRATESET ";
    m.set_autoexec("@ECHO a\r\n" + far_in + "5a3c\r\n@ECHO b\r\n");
    RunResult r = run_vrateset({m.option(), "--boot"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(m.refresh_word(), 0x05a7);
    EXPECT_EQ(m.autoexec(), "@ECHO a\r\n" + far_in + "5a7 \r\n@ECHO b\r\n");
    EXPECT_EQ(boot_listing(r.err), (std::vector<std::string>{"does: @ECHO a", "runs: " + far_in + "5a3", "does: @ECHO b"}));
}
