// Which lines of a batch file start the program, as COMMAND.COM takes them.
#include <gtest/gtest.h>

#include "host/boot.h"

// Each case runs classify_batch_line with the program name "VRATESET". An empty expected path
// means the line must not start the program, and then program_path and args must be empty as well.
TEST(BootLines, DosStartsTheProgramFromTheLinesThatCallIt)
{
    struct Case {
        const char* line;
        const char* path;   // "" : does not start the program
        std::vector<std::string> args;
    };
    // The cases cover these rules. A bare name is found at the root of C:, a relative path is
    // taken from the root, and case is folded to upper. A name without an extension gets .EXE,
    // while .COM is kept. A leading @ or an LH with its switch is skipped, and a redirection is
    // dropped from the arguments. REM, ECHO, a longer name or a .BAT extension do not start the
    // program.
    const Case cases[] = {
        {"VRATESET 3a5c", "C:\\VRATESET.EXE", {"3a5c"}},
        {"  c:\\util\\vrateset 3a5c", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"@C:\\UTIL\\VRATESET.EXE 800 3", "C:\\UTIL\\VRATESET.EXE", {"800", "3"}},
        {"LH /L:1 C:\\UTIL\\VRATESET 3a5c", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"\\UTIL\\VRATESET 3a5c >C:\\LOG\\X", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"VRATESET 3a5c > NUL", "C:\\VRATESET.EXE", {"3a5c"}},
        {"VRATESET", "C:\\VRATESET.EXE", {}},
        {"VRATESET\t3a5c", "C:\\VRATESET.EXE", {"3a5c"}},
        {"vrateset.com 3a5c", "C:\\VRATESET.COM", {"3a5c"}},
        {"rem VRATESET 3a5c", "", {}},
        {"ECHO VRATESET", "", {}},
        {"C:\\UTIL\\VRATESETX 1", "", {}},
        {"C:\\UTIL\\VRATESET.BAT 1", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        host::BatchLine line = host::classify_batch_line(c.line, "VRATESET");
        // runs_program is expected exactly when the case names a path, so each case checks the
        // flag and the path together.
        EXPECT_EQ(line.runs_program, c.path[0] != '\0') << c.line;
        EXPECT_EQ(line.program_path, c.path) << c.line;
        EXPECT_EQ(line.args, c.args) << c.line;
    }
}
