// Keeping the program's line in C:\AUTOEXEC.BAT, on a real folder as drive C:.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/host/host_machine.h"
#include "platform/pc_services.h"
#include "tests/support/files.h"
#include "tests/support/machine_fixture.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

class AutoexecTest : public MachineTest {
protected:
    std::string drive;

    void SetUp() override
    {
        MachineTest::SetUp();
        drive = use_temp_drive();
        std::snprintf(pname, sizeof pname, "VRATESET");
        R525b = 0x3a5c;
    }
    std::string path() const { return drive + "/AUTOEXEC.BAT"; }
    // Updates a file holding `before` and returns what it holds afterwards.
    std::string update(const std::string& before)
    {
        write_text_file(path(), before);
        ReadWriteAutoexec();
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

TEST_F(AutoexecTest, WorkedExamples)
{
    struct Example {
        std::string line, after;   // after == "" : unchanged
    };
    const Example examples[] = {
        {"C:\\UTIL\\VRATESET 5a3c\r\n", "C:\\UTIL\\VRATESET 3a5c\r\n"},
        {"C:\\UTIL\\VRATESET 3A5C\r\n", ""},
        {"   c:\\util\\vrateset 5a3c\r\n", "   c:\\util\\vrateset 3a5c\r\n"},
        {"VRATESET 5a3c\r\n", "VRATESET 3a5c\r\n"},
        {"LH C:\\UTIL\\VRATESET 5a3c\r\n", "LH C:\\UTIL\\VRATESET 3a5c\r\n"},
        {"C:\\UTIL\\VRATESET 5a3c 800\r\n", "C:\\UTIL\\VRATESET 3a5c\r\n"},
        {"\tVRATESET 5a3c\r\n", "\tVRATESET 3a5c\r\n"},
        {"C:\\UTIL\\VRATESET", "C:\\UTIL\\VRATESET 3a5c\r\n"},   // last line, no line end, no word
        {"C:\\UTIL\\VRATESET 3a5c", ""},
        {"VRATESET  3a5c  \r\n", ""},
        // Lines COMMAND.COM runs the program from: past an '@' and LH or LOADHIGH with switches.
        {"@VRATESET 5a3c\r\n", "@VRATESET 3a5c\r\n"},
        {"@ vrateset 5a3c\r\n", "@ vrateset 3a5c\r\n"},
        {"LH VRATESET 5a3c\r\n", "LH VRATESET 3a5c\r\n"},
        {"loadhigh /L:1 /S vrateset 5a3c 800\r\n", "loadhigh /L:1 /S vrateset 3a5c\r\n"},
        {"@LH C:\\UTIL\\VRATESET 3a5c\r\n", ""},
    };
    for (const Example& e : examples) {
        std::string after = update(e.line);
        EXPECT_EQ(after, e.after.empty() ? e.line : e.after) << "line: " << e.line;
        EXPECT_EQ(AutoexecFailed, 0);
        EXPECT_FALSE(leftovers());
    }
}

TEST_F(AutoexecTest, LinesThatDoNotCarryTheNameAreKeptAndTheLineIsAppended)
{
    const char* others[] = {
        "rem C:\\UTIL\\VRATESET 5a3c\r\n",   "REM VRATESET 5a3c\r\n", "@REM C:\\UTIL\\VRATESET 5a3c\r\n",
        "LHVRATESET 5a3c\r\n",             "LH\r\n",
        "C:\\UTIL\\VRATESET.EXE 5a3c\r\n",   "C:\\UTIL\\VRATESETX 5a3c\r\n",
        "C:\\UTIL\\VRATESET 5a3c >C:\\LOG\\X\r\n", "C:\\UTIL\\VRATESET\r\n",
        "VRATESE\r\n",                       "C:\\UTIL\\VRATESE",
        "VRATESET\t5a3c\r\n",               "\r\n",
        "   \r\n",
    };
    for (const char* line : others) {
        EXPECT_EQ(update(line), std::string(line) + "\r\nVRATESET 3a5c") << "line: " << line;
    }
}

TEST_F(AutoexecTest, AppendedLineIsFoundAndUpdatedNextTime)
{
    std::string first = update("@ECHO OFF\r\nPATH C:\\DOS\r\n");
    EXPECT_EQ(first, "@ECHO OFF\r\nPATH C:\\DOS\r\n\r\nVRATESET 3a5c");
    R525b = 0x1230;
    ReadWriteAutoexec();
    EXPECT_EQ(read_text_file(path()), "@ECHO OFF\r\nPATH C:\\DOS\r\n\r\nVRATESET 1230\r\n");
    R525b = 0;
    ReadWriteAutoexec();
    EXPECT_EQ(read_text_file(path()), "@ECHO OFF\r\nPATH C:\\DOS\r\n\r\nVRATESET 0\r\n");
}

TEST_F(AutoexecTest, EveryLineWithTheNameIsUpdatedAndNothingAppended)
{
    EXPECT_EQ(update("VRATESET 1\r\nECHO hi\r\nC:\\X\\VRATESET 2 3\r\n"),
              "VRATESET 3a5c\r\nECHO hi\r\nC:\\X\\VRATESET 3a5c\r\n");
}

TEST_F(AutoexecTest, TheWordIsComparedAsANumber)
{
    for (const char* same : {"VRATESET 3A5C\r\n", "VRATESET 3a5c\r\n", "VRATESET 3a5C\r\n"})
        EXPECT_EQ(update(same), same) << same;
    EXPECT_EQ(update("VRATESET 3a5c\n"), "VRATESET 3a5c\n") << "kept: nothing to write";
    R525b = 0x3a5;
    EXPECT_EQ(update("VRATESET 03a5\r\n"), "VRATESET 03a5\r\n");
}

TEST_F(AutoexecTest, AWordTheProgramWouldRejectAtBootIsRewritten)
{
    // Kept as they are, these lines would end the next boot with "Your input is not valid."
    // or read as a resolution and a rate.
    for (const char* line : {"VRATESET 03a5c\r\n", "VRATESET 0x3a5c\r\n", "VRATESET 13a5c\r\n",
                             "VRATESET 3a5c 800\r\n", "VRATESET 3a5cz\r\n"})
        EXPECT_EQ(update(line), "VRATESET 3a5c\r\n") << line;
}

TEST_F(AutoexecTest, DosTextSemantics)
{
    // A lone LF ends a line; a lone CR does not; Ctrl-Z ends the file. Lines are written with CR LF.
    EXPECT_EQ(update("ECHO a\nVRATESET 1\nECHO\rb\r\n\x1A" "garbage"),
              "ECHO a\r\nVRATESET 3a5c\r\nECHO\rb\r\n");
    EXPECT_EQ(update("ECHO a\x1A\r\nVRATESET 1\r\n"), "ECHO a\r\nVRATESET 3a5c");
}

TEST_F(AutoexecTest, LongLinesComeThroughInPiecesUnchanged)
{
    std::string long_line = "SET X=" + std::string(300, 'y') + "\\VRATESET" + std::string(40, 'z');
    std::string before = long_line + "\r\nVRATESET 5a3c\r\n";
    EXPECT_EQ(update(before), long_line + "\r\nVRATESET 3a5c\r\n");
    std::string with_nul = std::string("ECHO a\0b\r\n", 10);
    EXPECT_EQ(update(with_nul), with_nul + "\r\nVRATESET 3a5c");
}

TEST_F(AutoexecTest, ALineIsAWholeLineHoweverLong)
{
    // The rest of a line beyond 127 characters is never a line of its own.
    const std::string echo = "ECHO " + std::string(121, '-') + " VRATESET 5a3c is my tool\r\n";
    EXPECT_EQ(update(echo + "PATH C:\\DOS\r\n"), echo + "PATH C:\\DOS\r\n\r\nVRATESET 3a5c");
    const std::string exact = std::string(127, 'R') + "\r\n";   // a piece, then only its line end
    EXPECT_EQ(update(exact + "VRATESET 1\r\n"), exact + "VRATESET 3a5c\r\n");

    // A program line is judged by its first 127 characters, as COMMAND.COM runs it. One that
    // needs the word is rewritten whole: what followed the word goes. One that holds it stays.
    struct Case {
        std::string line, after;   // after == "": unchanged
    };
    const std::string front = "C:\\" + std::string(100, 'D') + "\\";   // a long path, 103 characters
    const Case cases[] = {
        {"C:\\UTIL\\VRATESET 5a3c " + std::string(200, 'x') + "\r\n", "C:\\UTIL\\VRATESET 3a5c\r\n"},
        {front + "VRATESET 5a3c" + std::string(200, ' ') + "\r\n", front + "VRATESET 3a5c\r\n"},
        {"VRATESET 3a5c" + std::string(150, ' ') + "ECHO\r\n", ""},
        {"VRATESET 3a5c" + std::string(150, ' ') + "\r\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update("@ECHO OFF\r\n" + c.line + "ECHO end\r\n"),
                  "@ECHO OFF\r\n" + (c.after.empty() ? c.line : c.after) + "ECHO end\r\n")
            << c.line.size();

    // A name that ends so far in that the word could never follow it within 127 characters:
    // DOS could not run that line with the word, so it is not taken for the program's line.
    const std::string too_far = "C:\\" + std::string(111, 'D') + "\\VRATESET 1234\r\n";   // the name ends at 123
    EXPECT_EQ(update(too_far), too_far + "\r\nVRATESET 3a5c");
    EXPECT_EQ(update(too_far + "\r\nVRATESET 3a5c"), too_far + "\r\nVRATESET 3a5c") << "and it stays so";
}

TEST_F(AutoexecTest, AFileThatHoldsTheWordIsNotWrittenAtAll)
{
    // As at every boot: the line ran with the word it holds. LF line ends and text after
    // Ctrl-Z would come back changed from a rewrite, and COMMAND.COM reads the file by offset.
    const std::string kept[] = {
        "@ECHO OFF\nC:\\UTIL\\VRATESET 3a5c\nECHO after\n\x1A" "old text",
        "VRATESET 3A5C\r\nREM VRATESET 1\r\nvrateset  3a5c \r\n",
        "C:\\UTIL\\VRATESET 3a5c",
    };
    for (const std::string& before : kept) {
        write_text_file(path(), before);
        machine.interrupt_trace.clear();
        machine.trace_interrupts = true;
        ReadWriteAutoexec();
        machine.trace_interrupts = false;
        EXPECT_EQ(read_text_file(path()), before);
        EXPECT_EQ(AutoexecFailed, 0);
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
    ReadWriteAutoexec();
    EXPECT_EQ(AutoexecFailed, 0);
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
        {"a file and nothing left", "same", 0, 0, "same"},
    };
    for (const Case& c : cases) {
        unlink(path().c_str());
        for (auto [name, text] : {std::pair{"AUTOEXEC.BAT", c.autoexec}, {"T.$$$", c.old_file}, {"TMP.$$$", c.new_file}})
            if (text != nullptr)
                write_text_file(drive + "/" + name, text);
        RecoverAutoexec();
        EXPECT_EQ(exists("AUTOEXEC.BAT"), c.after != nullptr) << c.what;
        if (c.after != nullptr) {
            EXPECT_EQ(read_text_file(path()), c.after) << c.what;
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
                ReadWriteAutoexec();
                _exit(AutoexecFailed);   // all calls made before the cut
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
            host::attach(&next);
            RecoverAutoexec();
            std::string now = exists("AUTOEXEC.BAT") ? read_text_file(path()) : "<none>";
            if (had_file)
                EXPECT_TRUE(now == old_text || now == new_text) << "cut after call " << k << ": " << now.substr(0, 40);
            else
                EXPECT_TRUE(now == "<none>" || now == "\r\nVRATESET 3a5c") << "cut after call " << k;
            EXPECT_FALSE(leftovers()) << "cut after call " << k;
            ReadWriteAutoexec();
            EXPECT_EQ(read_text_file(path()), had_file ? new_text : "\r\nVRATESET 3a5c") << "cut after call " << k;
            EXPECT_FALSE(leftovers());
            host::attach(&machine);
        }
        EXPECT_GE(cuts, had_file ? 10 : 5) << "every call of the update was cut after once";
    }
}

TEST_F(AutoexecTest, MissingFileIsCreated)
{
    ReadWriteAutoexec();
    EXPECT_EQ(read_text_file(path()), "\r\nVRATESET 3a5c");
    EXPECT_EQ(AutoexecFailed, 0);
}

TEST_F(AutoexecTest, FileFoundInAnyLetterCase)
{
    write_text_file(drive + "/autoexec.bat", "VRATESET 1\r\n");
    ReadWriteAutoexec();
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
        ReadWriteAutoexec();
        EXPECT_EQ(AutoexecFailed, 1) << f.what;
        f.undo();
        EXPECT_EQ(read_text_file(path()), before) << f.what;
        EXPECT_FALSE(leftovers()) << f.what;
        AutoexecFailed = 0;
    }
}

TEST_F(AutoexecTest, MissingDriveFolderIsReported)
{
    rmdir(drive.c_str());
    ReadWriteAutoexec();
    EXPECT_EQ(AutoexecFailed, 1);
    mkdir(drive.c_str(), 0755);
}
