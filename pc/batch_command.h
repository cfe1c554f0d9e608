// How COMMAND.COM (MS-DOS 6) reads the command of one batch line, once the line's %-variables
// are expanded: past leading blanks and one '@' (the line is not echoed), past any IF
// conditions (IF [NOT] ERRORLEVEL n, IF [NOT] EXIST name, IF [NOT] a==b, nested) and past LH or
// LOADHIGH with their /switches stands the command word. A ':' in front makes the line a label
// (also "::"), which never runs. The word ends at a blank, a tab, or a redirection or pipe
// character; it names one of COMMAND.COM's own commands when it begins with that command's
// name and a character DOS takes for a delimiter there (ECHO., PATH=C:\DOS, CD\UTIL), and a
// program otherwise.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct IfCondition {
    enum Kind { ERRORLEVEL, EXIST, EQUAL };
    Kind kind = EQUAL;
    bool negated = false;         // IF NOT
    std::string first, second;    // ERRORLEVEL: the number; EXIST: the name; EQUAL: the two strings
};

struct BatchCommand {
    bool quiet = false;            // '@' in front: the line is not echoed
    bool label = false;            // a label: nothing runs
    bool syntax_error = false;     // an IF that COMMAND.COM refuses with "Syntax error"
    std::vector<IfCondition> conditions;
    std::string word;              // the command word; "" when there is no command
    size_t word_start = 0;         // where it stands in the line
    std::string internal;          // the internal command it names, in upper case; "" for a program
    std::string arguments;         // what follows the internal command's name, or the program's word
};

BatchCommand parse_batch_command(const std::string& line);

// Whether the command runs the program `name` (upper case, without extension): a program word
// whose last path element (after its last backslash or drive colon) is the name, with or
// without .COM or .EXE, in any letter case.
bool runs_program(const BatchCommand& command, const std::string& name);

// COMMAND.COM's own command that `text` begins with (see above), in upper case, or "".
std::string internal_command_of(const std::string& text);

}  // namespace pc
