// The two DOS programs the Linux side knows: what the host needs to know of each.
#pragma once

#include <string>

namespace host {

struct ProgramInfo {
    const char* name;              // the DOS program's: VRATESET, VRATETST (its .COM is NAME.COM)
    const char* command;           // the Linux program's: vrateset, vratetst
    const char* forms;             // its DOS forms, for --help
    bool waits_for_a_person;       // it waits for input for ever (else its waits time out)
};

extern const ProgramInfo VRATESET_PROGRAM, VRATETST_PROGRAM;

// The program a .COM file is, by its file name (NAME.COM in any letter case); nullptr for a
// file of another name.
const ProgramInfo* program_of_com_file(const std::string& path);

}  // namespace host
