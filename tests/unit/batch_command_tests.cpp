// Which batch lines run the program, as COMMAND.COM reads them: the program's own rule (the
// lines its AUTOEXEC.BAT update rewrites) and the emulated COMMAND.COM's must agree.
#include <gtest/gtest.h>

#include "pc/batch_command.h"
#include "refresh/autoexec.h"

TEST(BatchCommand, TheProgramRunsFromItsCommandWordOnly)
{
    struct Case {
        const char* line;
        const char* word;   // the command word that runs the program; "" none
    };
    const Case cases[] = {
        {"VRATESET 3a5c", "VRATESET"},
        {"  c:\\util\\vrateset.com\t3a5c", "c:\\util\\vrateset.com"},
        {"@ C:VRATESET.EXE 800 3", "C:VRATESET.EXE"},
        {"LOADHIGH /L:1 /S VRATESET 3a5c", "VRATESET"},
        {"VRATESET>NUL 3a5c", "VRATESET"},
        {"IF EXIST C:\\VRATESET.COM VRATESET 800 3", "VRATESET"},
        {"if not errorlevel 2 IF \"%CONFIG%\" == \"A\" LH VRATESET", "VRATESET"},
        // The name as an argument, a comment or a label; DOS's own commands.
        {"PATH C:\\VRATESET", ""},
        {"PATH=C:\\VRATESET", ""},
        {"SET PATH=C:\\DOS;C:\\VRATESET", ""},
        {"CD\\VRATESET", ""},
        {"ECHO.C:\\VRATESET", ""},
        {"REM VRATESET 3a5c", ""},
        {":: C:\\VRATESET", ""},
        {":VRATESET", ""},
        {"IF x==x :VRATESET", ""},
        {"GOTO VRATESET", ""},
        // Other programs, and IFs DOS refuses.
        {"C:\\UTIL\\VRATESETX 1", ""},
        {"C:\\UTIL\\VRATESET.BAT 1", ""},
        {"C:\\VRATESET\\SETUP", ""},
        {"IF ==x VRATESET", ""},
        {"IF x== VRATESET", ""},
        {"IF EXIST", ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        pc::BatchCommand command = pc::parse_batch_command(line);
        bool runs = pc::runs_program(command, "VRATESET");
        EXPECT_EQ(runs ? command.word : "", c.word) << c.line;
        // The program's rule: the name ends its command word, there and only there.
        uint16_t end = program_name_end(c.line, "VRATESET");
        EXPECT_EQ(end != 0, runs) << c.line;
        if (runs) {
            EXPECT_EQ(end, command.word_start + command.word.size()) << c.line;
        }
    }
}

// A name COMMAND.COM takes for one of its own commands runs only from its path: typed as the
// command word it is DOS's command, in both rules.
TEST(BatchCommand, ANameOfDossOwnRunsOnlyFromItsPath)
{
    for (const char* name : {"SET", "REM", "LH", "IF", "ECHO"}) {
        for (std::string line : {std::string(name) + " 3a5c", "C:\\UTIL\\" + std::string(name) + ".COM 3a5c"}) {
            bool runs = pc::runs_program(pc::parse_batch_command(line), name);
            EXPECT_EQ(runs, line[0] == 'C') << line;
            EXPECT_EQ(program_name_end(line.c_str(), name) != 0, runs) << line;
        }
    }
}

TEST(BatchCommand, ConditionsAndInternalCommands)
{
    pc::BatchCommand c = pc::parse_batch_command("@IF NOT ERRORLEVEL 2 IF EXIST C:\\X.COM IF \"%A%\"==\"B\" ECHO.hi");
    EXPECT_TRUE(c.quiet);
    ASSERT_EQ(c.conditions.size(), 3u);
    EXPECT_EQ(c.conditions[0].kind, pc::IfCondition::ERRORLEVEL);
    EXPECT_TRUE(c.conditions[0].negated);
    EXPECT_EQ(c.conditions[0].first, "2");
    EXPECT_EQ(c.conditions[1].kind, pc::IfCondition::EXIST);
    EXPECT_EQ(c.conditions[1].first, "C:\\X.COM");
    EXPECT_EQ(c.conditions[2].kind, pc::IfCondition::EQUAL);
    EXPECT_EQ(c.conditions[2].first, "\"%A%\"");
    EXPECT_EQ(c.conditions[2].second, "\"B\"");
    EXPECT_EQ(c.internal, "ECHO");
    EXPECT_EQ(c.arguments, ".hi");

    EXPECT_TRUE(pc::parse_batch_command("  :: comment").label);
    EXPECT_TRUE(pc::parse_batch_command("IF a==").syntax_error);
    EXPECT_EQ(pc::parse_batch_command("PATH=C:\\DOS").internal, "PATH");
    EXPECT_EQ(pc::parse_batch_command("PATHS").internal, "");
    EXPECT_EQ(pc::parse_batch_command("ECHO>>LOG").arguments, ">>LOG");
}
