// The Linux programs: vrateset, vratetst, ..., each the DOS program of its name on the
// emulated PC, with the same host options.
#pragma once

#include "host/programs.h"
#include "platform/start.h"

namespace host {

// Parses the host options, opens the machine and runs the program on it: natively its entry,
// or with --com the .COM (the program that file's name says, when it names one); does not
// return (the program's end ends the process).
int run_linux_program(int argc, char** argv, const ProgramInfo& own);

}  // namespace host
