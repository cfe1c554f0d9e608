// Keeping the program's line in C:\AUTOEXEC.BAT, on a real folder as drive C:.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "host/messages.h"
#include "platform/host/native_machine.h"
#include "pc_facts/services.h"
#include "tests/support/files.h"
#include "tests/support/machine_fixture.h"
#include "refresh/autoexec.h"

class AutoexecTest : public MachineTest {
protected:
    std::string drive;
    char name[128] = "VRATESET";   // the program's, as DOS started it
    char program_path[128] = "";
    uint16_t word = 0x3a5c;
    bool update_failed = false;    // the last update left the file as it was

    void SetUp() override
    {
        MachineTest::SetUp();
        drive = use_temp_drive();
    }
    void run_update() { update_failed = !update_autoexec(name, program_path, word); }
    std::string path() const { return drive + "/AUTOEXEC.BAT"; }
    // Updates a file holding `before` and returns what it holds afterwards.
    std::string update(const std::string& before)
    {
        write_text_file(path(), before);
        run_update();
        return read_text_file(path());
    }
    bool leftovers() const
    {
        return access((drive + "/TMP.$$$").c_str(), F_OK) == 0 || access((drive + "/T.$$$").c_str(), F_OK) == 0;
    }
    bool exists(const std::string& name) const { return access((drive + "/" + name).c_str(), F_OK) == 0; }
    // DOS functions the program called since the trace was switched on.
    std::vector<uint8_t> dos_functions() const
    {
        std::vector<uint8_t> functions;
        for (auto [number, ax] : machine.interrupt_trace)
            if (number == INT_DOS)
                functions.push_back(uint8_t(ax >> 8));
        return functions;
    }
};

// Each line between other lines: only the word of a program line changes, within the line's
// own length where it has room, and every line keeps its line end.
TEST_F(AutoexecTest, ProgramLinesGetTheWordWithoutMovingALine)
{
    struct Example {
        std::string line, after;   // without the line end; after == "": unchanged
    };
    const Example examples[] = {
        {"C:\\UTIL\\VRATESET 5a3c", "C:\\UTIL\\VRATESET 3a5c"},
        {"C:\\UTIL\\VRATESET 3A5C", ""},
        {"   c:\\util\\vrateset 5a3c", "   c:\\util\\vrateset 3a5c"},
        {"VRATESET 5a3c", "VRATESET 3a5c"},
        {"LH C:\\UTIL\\VRATESET 5a3c", "LH C:\\UTIL\\VRATESET 3a5c"},
        {"C:\\UTIL\\VRATESET 5a3c 800", "C:\\UTIL\\VRATESET 3a5c    "},
        {"\tVRATESET 5a3c", "\tVRATESET 3a5c"},
        {"VRATESET  3a5c  ", ""},
        {"VRATESET 001f", "VRATESET 3a5c"},
        {"VRATESET 800 3", "VRATESET 3a5c "},
        {"VRATESET 5a3c     ", "VRATESET 3a5c     "},
        // Lines COMMAND.COM runs the program from: past an '@' and LH or LOADHIGH with switches,
        // with the program's extension, with a tab after the name.
        {"@VRATESET 5a3c", "@VRATESET 3a5c"},
        {"@ vrateset 5a3c", "@ vrateset 3a5c"},
        {"LH VRATESET 5a3c", "LH VRATESET 3a5c"},
        {"loadhigh /L:1 /S vrateset 5a3c 800", "loadhigh /L:1 /S vrateset 3a5c    "},
        {"@LH C:\\UTIL\\VRATESET 3a5c", ""},
        {"VRATESET.COM 5a3c", "VRATESET.COM 3a5c"},
        {"C:\\UTIL\\VrateSet.Exe 5a3c", "C:\\UTIL\\VrateSet.Exe 3a5c"},
        {"VRATESET\t5a3c", "VRATESET\t3a5c"},
        {"VRATESET.COM\t3a5c", ""},
        // Lines DOS runs the program from, whatever stands around the command word: a
        // redirection after it, IF conditions before it (which stay, with their own names).
        {"C:\\UTIL\\VRATESET 5a3c >C:\\LOG\\X", "C:\\UTIL\\VRATESET 3a5c          "},
        {"VRATESET>NUL 1234", "VRATESET 3a5c    "},
        {"IF EXIST C:\\VRATESET.COM VRATESET 800 3", "IF EXIST C:\\VRATESET.COM VRATESET 3a5c "},
        {"IF NOT ERRORLEVEL 2 IF \"%CONFIG%\"==\"A\" C:\\VRATESET\\VRATESET 1234",
         "IF NOT ERRORLEVEL 2 IF \"%CONFIG%\"==\"A\" C:\\VRATESET\\VRATESET 3a5c"},
        {"@if vrateset == VRATESET vrateset 5a3c", "@if vrateset == VRATESET vrateset 3a5c"},
        {"IF ERRORLEVEL 1 LH /S VRATESET 5a3c", "IF ERRORLEVEL 1 LH /S VRATESET 3a5c"},
        // Too little room: the line grows by what it lacks, and no more.
        {"VRATESET 1", "VRATESET 3a5c"},
        {"VRATESET\t12", "VRATESET\t3a5c"},
        {"C:\\UTIL\\VRATESET", "C:\\UTIL\\VRATESET 3a5c"},
        {"VRATESET.COM", "VRATESET.COM 3a5c"},
        {"VRATESET   1", "VRATESET 3a5c"},
        // Words the program would refuse at boot, or read as a resolution and a rate.
        {"VRATESET 03a5c", "VRATESET 3a5c "},
        {"VRATESET 0x3a5c", "VRATESET 3a5c  "},
        {"VRATESET 3a5cz", "VRATESET 3a5c "},
    };
    for (const char* end : {"\r\n", "\n"}) {
        for (const Example& e : examples) {
            const std::string before = std::string("@ECHO OFF") + end + "SET A=1" + end;
            const std::string after = std::string("ECHO>>C:\\LOG.TXT") + end + "PATH C:\\DOS" + end;
            std::string result = update(before + e.line + end + after);
            EXPECT_EQ(result, before + (e.after.empty() ? e.line : e.after) + end + after) << "line: " << e.line;
            EXPECT_FALSE(update_failed);
            EXPECT_FALSE(leftovers());
        }
    }
    // The last line without a line end keeps having none.
    EXPECT_EQ(update("ECHO a\r\nVRATESET 5a3c"), "ECHO a\r\nVRATESET 3a5c");
    EXPECT_EQ(update("ECHO a\r\nVRATESET"), "ECHO a\r\nVRATESET 3a5c");
    word = 0;
    EXPECT_EQ(update("VRATESET 1234\r\n"), "VRATESET 0   \r\n");
}

TEST_F(AutoexecTest, LinesThatDoNotStartTheProgramStayAndTheLineIsAppended)
{
    const char* others[] = {
        "rem C:\\UTIL\\VRATESET 5a3c\r\n",   "REM VRATESET 5a3c\r\n", "@REM C:\\UTIL\\VRATESET 5a3c\r\n",
        "REM\tC:\\UTIL\\VRATESET 5a3c\r\n",  "LHVRATESET 5a3c\r\n",   "LH\r\n",
        "C:\\UTIL\\VRATESET.BAT 5a3c\r\n",   "C:\\UTIL\\VRATESETX 5a3c\r\n",
        "VRATESET.COMX 5a3c\r\n",            "VRATESET.EX 5a3c\r\n",
        "VRATESE\r\n",                       "\r\n",
        "   \r\n",
        // The name as an argument of DOS's own commands, or a label: no command of it runs.
        "PATH C:\\VRATESET\r\n",              "SET PATH=C:\\DOS;C:\\VRATESET\r\n",
        "PATH=C:\\VRATESET\r\n",              "CD\\VRATESET\r\n",
        "ECHO Rate set by C:\\VRATESET\r\n",  "ECHO.C:\\VRATESET\r\n",
        ":: C:\\VRATESET\r\n",                ":VRATESET\r\n",
        "GOTO VRATESET\r\n",                 "IF EXIST C:\\VRATESET.COM GOTO VRATESET\r\n",
        // IF conditions DOS refuses, or with no command after them.
        "IF == VRATESET 5a3c\r\n",           "IF a== VRATESET\r\n",
        "IF EXIST\r\n",                      "IF ERRORLEVEL 1\r\n",
    };
    for (const char* line : others) {
        EXPECT_EQ(update(line), std::string(line) + "VRATESET 3a5c\r\n") << "line: " << line;
    }
}

// The appended line ends with CR LF; a CR LF goes before it only where the file does not end
// with a line end already, and it goes before a Ctrl-Z, past which DOS reads nothing.
TEST_F(AutoexecTest, TheAppendedLineIsAWholeLineWhereDosReadsIt)
{
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"@ECHO OFF\r\nPATH C:\\DOS\r\n", "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 3a5c\r\n"},
        {"@ECHO OFF\r\nPATH C:\\DOS", "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 3a5c\r\n"},
        {"@ECHO OFF\nPATH C:\\DOS\n", "@ECHO OFF\nPATH C:\\DOS\nVRATESET 3a5c\r\n"},
        {"", "VRATESET 3a5c\r\n"},
        {"ECHO a\r\n\x1A" "old text", "ECHO a\r\nVRATESET 3a5c\r\n\x1A" "old text"},
        {"ECHO a\x1A\r\nVRATESET 1\r\n", "ECHO a\r\nVRATESET 3a5c\r\n\x1A\r\nVRATESET 1\r\n"},
        {"\x1A", "VRATESET 3a5c\r\n\x1A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update(c.before), c.after) << host::quote(c.before);
    unlink(path().c_str());
    run_update();
    EXPECT_EQ(read_text_file(path()), "VRATESET 3a5c\r\n") << "a missing file";
}

TEST_F(AutoexecTest, AppendedLineIsFoundAndUpdatedNextTimeAndLinesAddedAfterItStay)
{
    std::string first = update("@ECHO OFF\r\nPATH C:\\DOS\r\n");
    EXPECT_EQ(first, "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 3a5c\r\n");
    // As install programs add lines: ECHO X >> C:\AUTOEXEC.BAT
    write_text_file(path(), first + "X\r\n");
    word = 0x1230;
    run_update();
    EXPECT_EQ(read_text_file(path()), "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 1230\r\nX\r\n");
    word = 0;
    run_update();
    EXPECT_EQ(read_text_file(path()), "@ECHO OFF\r\nPATH C:\\DOS\r\nVRATESET 0   \r\nX\r\n");
}

// A line with less room than the word grows once: it takes the word in four digits (as many as
// the characters DOS runs leave room for), so that any later word fits. A line with room takes
// the word as "%x" writes it, then blanks; an appended line has four digits too.
TEST_F(AutoexecTest, ALineGrowsAtMostOnce)
{
    struct Case {
        uint16_t word;
        std::string line, after;   // without the line end
    };
    const std::string near_the_end = "C:\\" + std::string(112, 'D') + "\\VRATESET";   // the name ends at 124
    const Case cases[] = {
        {0x0017, "VRATESET", "VRATESET 0017"},
        {0x0017, "VRATESET 1f", "VRATESET 17"},
        {0x0017, "VRATESET\t1", "VRATESET\t0017"},
        {0x3a5c, "VRATESET 0017", "VRATESET 3a5c"},
        {0x0007, "VRATESET 3a5c", "VRATESET 7   "},
        {0x0007, near_the_end, near_the_end + " 07"},
        {0x0017, near_the_end + " 7", near_the_end + " 17"},
    };
    for (const Case& c : cases) {
        word = c.word;
        EXPECT_EQ(update("ECHO a\r\n" + c.line + "\r\nECHO b\r\n"), "ECHO a\r\n" + c.after + "\r\nECHO b\r\n")
            << c.line;
    }
    word = 0x0017;
    EXPECT_EQ(update("ECHO a\r\n"), "ECHO a\r\nVRATESET 0017\r\n");
}

// Lines of exactly 127 and 128 characters, the most COMMAND.COM keeps and one more: read
// whole, judged by their first 127, written back whole.
TEST_F(AutoexecTest, LinesAtTheEdgeOfWhatDosKeeps)
{
    const std::string front = "C:\\" + std::string(110, 'D') + "\\VRATESET ";   // 123 characters
    ASSERT_EQ(front.size(), 123u);
    struct Case {
        std::string line, after;   // after == "": unchanged, and the line appended
    };
    const Case cases[] = {
        {front + "1234", front + "3a5c"},                     // 127: the word is the last it keeps
        {front + "123 ", front + "3a5c"},                     // 127, with room for four digits
        {front + "12  ", front + "3a5c"},
        {front + "1234" + "5", front + "3a5c" + " "},         // 128: DOS runs "... 1234"
        {front + "123 " + "x", front + "3a5c" + " "},         // 128: what followed becomes a blank
        {std::string(127, 'x'), ""},
        {std::string(128, 'x'), ""},
    };
    for (const Case& c : cases) {
        std::string result = update("ECHO a\r\n" + c.line + "\r\nECHO b\r\n");
        if (c.after.empty())
            EXPECT_EQ(result, "ECHO a\r\n" + c.line + "\r\nECHO b\r\nVRATESET 3a5c\r\n") << c.line.size();
        else
            EXPECT_EQ(result, "ECHO a\r\n" + c.after + "\r\nECHO b\r\n") << c.line;
    }
}

TEST_F(AutoexecTest, EveryLineWithTheNameIsUpdatedAndNothingAppended)
{
    EXPECT_EQ(update("VRATESET 1\r\nECHO hi\r\nC:\\X\\VRATESET 2 3\r\n"),
              "VRATESET 3a5c\r\nECHO hi\r\nC:\\X\\VRATESET 3a5c\r\n");
    EXPECT_EQ(update("VRATESET 5a3c\r\nVRATESET 1\r\n"), "VRATESET 3a5c\r\nVRATESET 3a5c\r\n");
}

TEST_F(AutoexecTest, TheWordIsComparedAsANumber)
{
    for (const char* same : {"VRATESET 3A5C\r\n", "VRATESET 3a5c\r\n", "VRATESET 3a5C\r\n"})
        EXPECT_EQ(update(same), same) << same;
    EXPECT_EQ(update("VRATESET 3a5c\n"), "VRATESET 3a5c\n") << "kept: nothing to write";
    word = 0x3a5;
    EXPECT_EQ(update("VRATESET 03a5\r\n"), "VRATESET 03a5\r\n");
}

TEST_F(AutoexecTest, EveryByteOutsideTheWordsStays)
{
    // A lone LF ends a line and stays one; a lone CR is text; NUL bytes stay; so does all
    // that follows a Ctrl-Z, which ends the batch for DOS (a program line there is not read).
    const std::string tail = std::string("ECHO\rb\r\n\0x\r\n\x1A" "garbage\r\nVRATESET 1\n", 25);
    EXPECT_EQ(update("ECHO a\nVRATESET 1234\n" + tail), "ECHO a\nVRATESET 3a5c\n" + tail);
    const std::string with_nul = std::string("ECHO a\0b\r\n", 10);
    EXPECT_EQ(update(with_nul + "VRATESET 1234\r\n"), with_nul + "VRATESET 3a5c\r\n");
    EXPECT_EQ(update(with_nul), with_nul + "VRATESET 3a5c\r\n");
    // A NUL ends what the program's argument would be: what stands before it is the word.
    const std::string nul_after_word = std::string("VRATESET 3a5c\0 800\r\n", 20);
    EXPECT_EQ(update(nul_after_word), nul_after_word);
}

TEST_F(AutoexecTest, ALineIsAWholeLineHoweverLong)
{
    // The rest of a line beyond 127 characters is never a line of its own.
    const std::string echo = "ECHO " + std::string(121, '-') + " VRATESET 5a3c is my tool\r\n";
    EXPECT_EQ(update(echo + "PATH C:\\DOS\r\n"), echo + "PATH C:\\DOS\r\nVRATESET 3a5c\r\n");
    const std::string exact = std::string(127, 'R') + "\r\n";   // 127 characters, then the line end
    EXPECT_EQ(update(exact + "VRATESET 1234\r\n"), exact + "VRATESET 3a5c\r\n");

    // A program line is judged by its first 127 characters, as COMMAND.COM runs it. One that
    // needs the word keeps its length: what followed the word becomes blanks, up to the end of
    // the line. One that holds the word stays.
    struct Case {
        std::string line, after;   // after == "": unchanged
    };
    const std::string front = "C:\\" + std::string(100, 'D') + "\\";   // a long path, 103 characters
    const Case cases[] = {
        {"C:\\UTIL\\VRATESET 5a3c " + std::string(200, 'x'), "C:\\UTIL\\VRATESET 3a5c " + std::string(200, ' ')},
        {front + "VRATESET 5a3c" + std::string(200, ' '), front + "VRATESET 3a5c" + std::string(200, ' ')},
        {"VRATESET 3a5c" + std::string(150, ' ') + "ECHO", ""},
        {"VRATESET 3a5c" + std::string(150, ' '), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update("@ECHO OFF\r\n" + c.line + "\r\nECHO end\r\n"),
                  "@ECHO OFF\r\n" + (c.after.empty() ? c.line : c.after) + "\r\nECHO end\r\n")
            << c.line.size();
}

// COMMAND.COM runs the first 127 characters of a line: the word has to end by then, or DOS
// could never run the line with it, and it is not taken for the program's line.
TEST_F(AutoexecTest, TheWordMustEndWithinTheCharactersDosRuns)
{
    struct Case {
        size_t word_ends_at;   // the column (from 1) of the word's last digit
        bool programs_line;
    };
    for (Case c : {Case{126, true}, Case{127, true}, Case{128, false}}) {
        // "C:\<folder>\VRATESET 1234", the folder as long as the column asks
        const std::string line = "C:\\" + std::string(c.word_ends_at - 17, 'D') + "\\VRATESET 1234\r\n";
        ASSERT_EQ(line.find("1234") + 4, c.word_ends_at);
        std::string after = update("ECHO a\r\n" + line + "ECHO b\r\n");
        std::string rewritten = line;
        rewritten.replace(rewritten.find("1234"), 4, "3a5c");
        if (c.programs_line)
            EXPECT_EQ(after, "ECHO a\r\n" + rewritten + "ECHO b\r\n") << c.word_ends_at;
        else
            EXPECT_EQ(after, "ECHO a\r\n" + line + "ECHO b\r\nVRATESET 3a5c\r\n") << c.word_ends_at;
        EXPECT_EQ(update(after), after) << "and it stays so: " << c.word_ends_at;
    }
}

// A program whose name a batch line cannot start with as typed: its line gives the path DOS
// started it from, so that the next update finds it (and boot runs it).
TEST_F(AutoexecTest, ANameDosTakesForSomethingElseGetsItsPath)
{
    struct Case {
        const char *name, *path;
    };
    for (Case c : {Case{"@", "C:\\UTIL\\@.COM"}, Case{"@X", "C:\\@X.EXE"}, Case{"REM", "C:\\DOS\\REM.COM"},
                   Case{"LH", "C:\\LH.COM"}, Case{"LOADHIGH", "C:\\LOADHIGH.COM"}}) {
        std::snprintf(name, sizeof name, "%s", c.name);
        std::snprintf(program_path, sizeof program_path, "%s", c.path);
        std::string first = update("@ECHO OFF\r\n");
        EXPECT_EQ(first, "@ECHO OFF\r\n" + std::string(c.path) + " 3a5c\r\n") << c.name;
        EXPECT_EQ(update(first), first) << "found again: " << c.name;
        // Typed as the command word, the name is DOS's own: such a line is none of the program's.
        const std::string typed = "@ECHO OFF\r\n\t" + std::string(c.name) + "\r\n";
        EXPECT_EQ(update(typed), typed + std::string(c.path) + " 3a5c\r\n") << c.name;
    }
    // A name with no path to give has no line DOS would run: nothing is appended.
    std::snprintf(name, sizeof name, "@");
    program_path[0] = '\0';
    EXPECT_EQ(update("@ECHO OFF\r\n"), "@ECHO OFF\r\n");
    EXPECT_TRUE(update_failed);
    name[0] = '\0';
    EXPECT_EQ(update("PATH C:\\DOS;C:\\\r\n"), "PATH C:\\DOS;C:\\\r\n") << "no name: no line is the program's";
    EXPECT_TRUE(update_failed);
}

TEST_F(AutoexecTest, AFileThatHoldsTheWordIsNotWrittenAtAll)
{
    // As at every boot: the line ran with the word it holds.
    const std::string kept[] = {
        "@ECHO OFF\nC:\\UTIL\\VRATESET 3a5c\nECHO after\n\x1A" "old text",
        "VRATESET 3A5C\r\nREM VRATESET 1\r\nvrateset  3a5c \r\n",
        "C:\\UTIL\\VRATESET 3a5c",
    };
    for (const std::string& before : kept) {
        write_text_file(path(), before);
        machine.interrupt_trace.clear();
        machine.trace_interrupts = true;
        run_update();
        machine.trace_interrupts = false;
        EXPECT_EQ(read_text_file(path()), before);
        EXPECT_FALSE(update_failed);
        for (uint8_t function : dos_functions()) {
            EXPECT_NE(function, DOS_CREATE) << before;
            EXPECT_NE(function, DOS_WRITE) << before;
            EXPECT_NE(function, DOS_RENAME) << before;
            EXPECT_NE(function, DOS_DELETE) << before;
        }
    }
    // Nothing to write: a read-only file is no failure then.
    write_text_file(path(), "VRATESET 3a5c\r\n");
    chmod(path().c_str(), 0444);
    run_update();
    EXPECT_FALSE(update_failed);
    chmod(path().c_str(), 0644);
}

TEST_F(AutoexecTest, AStaleLongerTemporaryFileNeverLeaksIn)
{
    write_text_file(drive + "/TMP.$$$", std::string(4000, 'z') + "\r\n");
    EXPECT_EQ(update("VRATESET 1\r\n"), "VRATESET 3a5c\r\n");
    EXPECT_FALSE(leftovers());
}

TEST_F(AutoexecTest, RecoveryPutsBackWhatAnUpdateCutShortLeft)
{
    struct Case {
        const char* what;
        const char* autoexec;   // 0: none
        const char* old_file;   // T.$$$
        const char* new_file;   // TMP.$$$
        const char* after;      // AUTOEXEC.BAT afterwards; 0: none
    };
    const Case cases[] = {
        {"cut between the renames", 0, "old", "new", "old"},
        {"cut before the old file was deleted", "new", "old", 0, "new"},
        {"cut while writing the new contents", "old", 0, "ne", "old"},
        {"no file and nothing left", 0, 0, 0, 0},
        {"a folder T.$$$ is no old file", 0, "<folder>", 0, 0},
        {"a file and nothing left", "same", 0, 0, "same"},
    };
    for (const Case& c : cases) {
        unlink(path().c_str());
        for (auto [name, text] : {std::pair{"AUTOEXEC.BAT", c.autoexec}, {"T.$$$", c.old_file}, {"TMP.$$$", c.new_file}})
            if (text != nullptr && std::string(text) == "<folder>")
                mkdir((drive + "/" + name).c_str(), 0755);
            else if (text != nullptr)
                write_text_file(drive + "/" + name, text);
        recover_autoexec();
        EXPECT_EQ(exists("AUTOEXEC.BAT"), c.after != nullptr) << c.what;
        if (c.after != nullptr) {
            EXPECT_EQ(read_text_file(path()), c.after) << c.what;
        }
        if (std::string(c.what).find("folder") != std::string::npos) {
            EXPECT_TRUE(exists("T.$$$")) << "the folder stays where it is";
            rmdir((drive + "/T.$$$").c_str());
        }
        EXPECT_FALSE(leftovers()) << c.what;
    }
}

// A power cut after each DOS call of an update in turn: the next run leaves the old or the
// new file, and no temporary file.
TEST_F(AutoexecTest, APowerCutAfterAnyCallLeavesTheOldOrTheNewFile)
{
    const std::string old_text = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 1234\r\nECHO end\r\n";
    const std::string new_text = "@ECHO OFF\r\n" + std::string(2000, 'x') + "\r\nC:\\UTIL\\VRATESET 3a5c\r\nECHO end\r\n";
    for (bool had_file : {true, false}) {
        int cuts = 0;
        for (uint64_t k = 1;; ++k) {
            unlink(path().c_str());
            if (had_file)
                write_text_file(path(), old_text);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                machine.dos.calls = 0;
                machine.dos.power_cut_after = k;
                run_update();
                _exit(update_failed ? 1 : 0);   // all calls made before the cut
            }
            int status = 0;
            waitpid(child, &status, 0);
            bool cut = WIFSIGNALED(status);
            if (!cut) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                break;
            }
            ++cuts;
            // The next run, on a machine just switched on: its recovery comes first.
            pc::Machine next;
            next.drive_c = pc::DosDrive(drive);
            native::attach(&next);
            recover_autoexec();
            std::string now = exists("AUTOEXEC.BAT") ? read_text_file(path()) : "<none>";
            if (had_file)
                EXPECT_TRUE(now == old_text || now == new_text) << "cut after call " << k << ": " << now.substr(0, 40);
            else
                EXPECT_TRUE(now == "<none>" || now == "VRATESET 3a5c\r\n") << "cut after call " << k;
            EXPECT_FALSE(leftovers()) << "cut after call " << k;
            run_update();
            EXPECT_EQ(read_text_file(path()), had_file ? new_text : "VRATESET 3a5c\r\n") << "cut after call " << k;
            EXPECT_FALSE(leftovers());
            native::attach(&machine);
        }
        EXPECT_GE(cuts, had_file ? 10 : 5) << "every call of the update was cut after once";
    }
}

TEST_F(AutoexecTest, MissingFileIsCreated)
{
    run_update();
    EXPECT_EQ(read_text_file(path()), "VRATESET 3a5c\r\n");
    EXPECT_FALSE(update_failed);
}

TEST_F(AutoexecTest, FileFoundInAnyLetterCase)
{
    write_text_file(drive + "/autoexec.bat", "VRATESET 1\r\n");
    run_update();
    // DOS writes names in upper case: the new file is AUTOEXEC.BAT, and the old one is gone.
    EXPECT_EQ(read_text_file(path()), "VRATESET 3a5c\r\n");
    EXPECT_NE(access((drive + "/autoexec.bat").c_str(), F_OK), 0) << "no second file beside it";
}

TEST_F(AutoexecTest, FailuresLeaveTheFileAsItWasAndAreReported)
{
    const std::string before = "@ECHO OFF\r\nVRATESET 1234\r\n";
    struct Fault {
        const char* what;
        std::function<void()> make, undo;
    };
    const Fault faults[] = {
        {"read-only file", [&] { chmod(path().c_str(), 0444); }, [&] { chmod(path().c_str(), 0644); }},
        {"write-protected drive", [&] { chmod(drive.c_str(), 0555); }, [&] { chmod(drive.c_str(), 0755); }},
        {"unreadable AUTOEXEC.BAT", [&] { unlink(path().c_str()); mkdir(path().c_str(), 0755); },
         [&] { rmdir(path().c_str()); write_text_file(path(), before); }},
        {"full disk", [&] { machine.dos.disk_free = 10; }, [&] { machine.dos.disk_free = UINT64_MAX; }},
    };
    for (const Fault& f : faults) {
        write_text_file(path(), before);
        f.make();
        run_update();
        EXPECT_TRUE(update_failed) << f.what;
        f.undo();
        EXPECT_EQ(read_text_file(path()), before) << f.what;
        EXPECT_FALSE(leftovers()) << f.what;
        update_failed = false;
    }
}

TEST_F(AutoexecTest, MissingDriveFolderIsReported)
{
    rmdir(drive.c_str());
    run_update();
    EXPECT_TRUE(update_failed);
    mkdir(drive.c_str(), 0755);
}

// Each DOS call of an update fails in turn (a disk error, say): the update either did all it
// should or reports that it could not, with the file as it was; nothing is left behind but
// what a failed delete could not take away.
TEST_F(AutoexecTest, AnyDosCallThatFailsLeavesTheOldFileAndIsReported)
{
    // Longer than a read buffer, so that a read fails half-way through the file.
    const std::string old_text = "@ECHO OFF\r\n" + std::string(1500, 'x') + "\r\nVRATESET 1234\r\nECHO end\r\n";
    const std::string new_text = "@ECHO OFF\r\n" + std::string(1500, 'x') + "\r\nVRATESET 3a5c\r\nECHO end\r\n";
    std::vector<uint8_t> functions_failed;
    for (uint16_t error : {DOS_ERROR_ACCESS_DENIED, uint16_t(0x1F)}) {   // 1Fh: general failure
        for (uint64_t k = 1;; ++k) {
            unlink((drive + "/T.$$$").c_str());
            write_text_file(path(), old_text);
            machine.interrupt_trace.clear();
            machine.trace_interrupts = true;
            machine.dos.calls = 0;
            machine.dos.fail_call = k;
            machine.dos.fail_error = error;
            run_update();
            machine.dos.fail_call = 0;
            machine.trace_interrupts = false;
            std::vector<uint8_t> functions = dos_functions();
            if (k > functions.size()) {
                EXPECT_EQ(read_text_file(path()), new_text);
                break;
            }
            uint8_t failed = functions[k - 1];
            functions_failed.push_back(failed);
            std::string what = "call " + std::to_string(k) + ", function " + std::to_string(failed);
            std::string now = exists("AUTOEXEC.BAT") ? read_text_file(path()) : "<none>";
            if (failed == DOS_DELETE) {   // only ever tidying up: the update itself is done
                EXPECT_FALSE(update_failed) << what;
                EXPECT_EQ(now, new_text) << what;
                EXPECT_FALSE(exists("TMP.$$$")) << what;
                recover_autoexec();   // the next run takes away the old file a delete left
            } else {
                EXPECT_TRUE(update_failed) << what;
                EXPECT_EQ(now, old_text) << what;
            }
            EXPECT_FALSE(leftovers()) << what;
        }
    }
    for (uint8_t function : {DOS_OPEN, DOS_READ, DOS_CLOSE, DOS_CREATE, DOS_WRITE, DOS_COMMIT, DOS_RENAME, DOS_DELETE})
        EXPECT_NE(std::count(functions_failed.begin(), functions_failed.end(), function), 0) << int(function);
}
