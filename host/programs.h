// The DOS programs the Linux side runs, and what the host needs to know of each. A program is
// a folder with its main (built as the Linux program of its command and as NAME.COM), one
// line in the PROGRAMS list of CMakeLists.txt, and its entry in programs.cpp.
#pragma once

#include <string>

#include "platform/start.h"

namespace host {

struct ProgramInfo {
    const char* name;              // the DOS program's: VRATESET (its .COM is NAME.COM)
    const char* command;           // the Linux program's: vrateset
    ProgramEntry entry;            // its main, as the Linux build names it
    bool waits_for_a_person;       // it waits for input for ever (else its waits time out)
    bool boots;                    // --boot runs its lines of AUTOEXEC.BAT
    const char* forms;             // its DOS forms, for --help
};

// The program of a Linux command (vrateset ...); nullptr for none.
const ProgramInfo* program_named(const std::string& command);

// The program a .COM file is, by its file name (NAME.COM in any letter case); nullptr for a
// file of another name.
const ProgramInfo* program_of_com_file(const std::string& path);

}  // namespace host
