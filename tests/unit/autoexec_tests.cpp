// Keeping the program's line in C:\AUTOEXEC.BAT, on a real folder as drive C:.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <functional>
#include <unistd.h>

#include "tests/support/machine_fixture.h"
#include "tests/support/files.h"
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
        "rem C:\\UTIL\\VRATESET 5a3c\r\n",   "REM VRATESET 5a3c\r\n",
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
    EXPECT_EQ(update("VRATESET 3a5c\n"), "VRATESET 3a5c\r\n") << "kept, written back as a DOS line";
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
    EXPECT_EQ(read_text_file(drive + "/autoexec.bat"), "VRATESET 3a5c\r\n");
    EXPECT_NE(access(path().c_str(), F_OK), 0) << "no second file beside it";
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
