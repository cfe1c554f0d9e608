// Every ending of the program: screen reset, message and exit code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/console.h"
#include "platform/host/native_machine.h"
#include "pc_facts/services.h"
#include "tests/support/machine_fixture.h"
#include "refresh/ending.h"
#include "refresh/program_name.h"
#include "vrateset/usage.h"

namespace {

// At exit: the BIOS and mouse interrupts the program issued and whether keys were left waiting, on stderr
// after what the program printed (its standard output is sent there too).
void report_machine()
{
    pc::Machine& m = native::machine();
    for (auto [number, ax] : m.interrupt_trace)
        if (number != INT_DOS)   // the output itself and the exit
            std::fprintf(stderr, "[int %02x ax=%04x]", number, ax);
    std::fprintf(stderr, "[keys %s]", m.keyboard.hit() ? "waiting" : "none");
}

// Runs the ending in a death-test child with a key waiting and the output gathered on stderr.
void leave_with_report(int16_t ending, int16_t family)
{
    native::machine().keyboard.press('a');
    native::machine().keyboard.press(27);
    native::machine().trace_interrupts = true;
    native::machine().dos.console = host::show_on_terminal;
    dup2(STDERR_FILENO, STDOUT_FILENO);
    std::atexit(report_machine);
    ProgramTexts texts = vrateset_texts("VRATESET", family);
    end_program(Ending(ending), &texts, family);
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

const std::string RESET = "[int 33 ax=0002][int 10 ax=0003]";   // hide the cursor, then text mode 3
const std::string USAGE_START = "command line: VRATESET  Res  Refreh-rate\n";

}  // namespace

class LeaveTest : public MachineTest {};

TEST_F(LeaveTest, EachStatusPrintsItsMessageAndExitsWithItsCode)
{
    struct Case {
        int16_t status;
        int exit_code;
        std::string starts;   // start of the output
        std::string ends;     // end of the output, machine report included
    };
    const Case cases[] = {
        {0, 0, "This program requires that a mouse be installed -or-\n" + USAGE_START,
         "Please re-run with above command line arguments or install a mouse.\n" + RESET + "[keys waiting]"},
        {1, 1, "Invalid Refresh Rate for Resolution specified!\n\n",
         "For Example:   VRATESET X Y\n\n"},
        {2, 2, "New refresh rate set.\n" + RESET + "[keys none]", ""},
        {3, 3, "This program requires a Q7 graphics chip.\n" + RESET + "[keys waiting]", ""},
        {4, 0, USAGE_START, "    5 (Int.)\n\n" + RESET + "[keys waiting]"},
        {5, 3, "Your input is not valid.\n" + USAGE_START, ""},
        {6, 0, RESET + "[keys waiting]", ""},
        {7, 2, "AUTOEXEC.BAT could not be updated.\nNew refresh rate set.\n" + RESET + "[keys none]", ""},
        {8, 0, RESET + "[keys waiting]", ""},
        {-1, 0, RESET + "[keys waiting]", ""},
    };
    for (const Case& c : cases) {
        std::string pattern = "^" + escaped(c.starts);
        if (!c.ends.empty())
            pattern += ".*" + escaped(c.ends);
        EXPECT_EXIT(leave_with_report(c.status, 1), ::testing::ExitedWithCode(c.exit_code), pattern)
            << "ending " << c.status;
    }
}

TEST_F(LeaveTest, RateListsFollowTheChipFamily)
{
    EXPECT_EXIT(leave_with_report(4, 0), ::testing::ExitedWithCode(0), escaped("    0 (56hz)\n    1 (60Hz)\n"));
    EXPECT_EXIT(leave_with_report(4, 3), ::testing::ExitedWithCode(0), escaped("    4 (85Hz)\n    5 (Int.)\n"));
    EXPECT_EXIT(leave_with_report(1, 0), ::testing::ExitedWithCode(1), escaped(" 0(56hz)\n 1(60Hz)\n"));
    EXPECT_EXIT(leave_with_report(1, 2), ::testing::ExitedWithCode(1), escaped(" 0(60hz)\n 1(70Hz)\n"));
}

class FindNameTest : public MachineTest {};

TEST_F(FindNameTest, BaseNameOfTheProgramPath)
{
    struct Case {
        const char* path;
        const char* name;
    };
    for (Case c : {Case{"C:\\UTIL\\VRATESET.EXE", "VRATESET"}, Case{"C:\\VRATESET.EXE", "VRATESET"},
                   Case{"C:\\UTIL.D\\VRATESET.EXE", "VRATESET"}, Case{"C:\\UTIL.V2\\VRATESET.COM", "VRATESET"},
                   Case{"C:\\A.B\\C.D\\VRATESET", "VRATESET"}, Case{"C:\\A\\B\\X.Y.Z", "X"},
                   Case{"C:\\UTIL\\VRATESET", "VRATESET"}, Case{"VRATESET.EXE", ""}, Case{"\\VRATESET.EXE", ""},
                   Case{"C:VRATESET.EXE", ""}}) {
        char name[NAME_SIZE];
        program_name_of(c.path, name, "");
        EXPECT_STREQ(name, c.name) << c.path;
    }
}
