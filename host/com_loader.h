// Running VRATESET.COM instead of the native code: the CPU module is loaded only then.
#pragma once

#include <string>

#include "host/com_runner.h"
#include "pc/machine.h"

namespace host {

// The .COM the Linux program runs by default: VRATESET.COM beside it.
std::string default_com_file();

// Runs `com_file` on `machine` through the module beside the program (or `module`). The
// program's end goes to the machine's exit handler; when the file cannot be run, or the
// program runs away, this says why on standard error and ends the process with the code
// (the machine's state is not kept).
[[noreturn]] void run_com(pc::Machine& machine, const std::string& com_file, const std::string& program_path,
                          const std::string& tail, ComCounts* counts = nullptr, const std::string& module = "");

}  // namespace host
