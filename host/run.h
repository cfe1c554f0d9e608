// Running VRATESET on the emulated PC, the way DOS starts a program: from its path and the
// command tail after it.
#pragma once

#include <string>
#include <vector>

#include "pc/machine.h"

// The program's main, as the Linux build names it (C++ does not let anyone call main).
int vrateset_main(int argc, char** argv);

namespace host {

// The folder the Linux program was started from (its modules and VRATESET.COM lie there).
std::string program_folder();

// The command tail DOS passes for these arguments: each after a blank, quoted when it is
// empty or holds a blank.
std::string command_tail(const std::vector<std::string>& args);

// Runs the program on `machine`; it ends the process through DOS function 4Ch, whose handler
// the caller has set on the machine.
[[noreturn]] void run_program(pc::Machine& machine, const std::string& program_path, const std::string& tail);

}  // namespace host
