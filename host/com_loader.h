// Running VRATESET.COM instead of the native code: the CPU module is loaded only then.
#pragma once

#include <string>

#include "host/com_runner.h"
#include "pc/machine.h"

namespace host {

// The .COM the Linux program runs by default: VRATESET.COM beside it.
std::string default_com_file();

// False with `error` set when `com_file` is no .COM program DOS would load: a regular file of 1
// to COM_MOST_BYTES bytes. Found before anything is made.
const size_t COM_MOST_BYTES = 0x10000 - 0x100 - 2;   // the segment from 0100h, and a word of stack
bool check_com_file(const std::string& com_file, std::string& error);

// Runs `com_file` on `machine` through the module beside the program (or `module`). The
// program's end goes to the machine's exit handler; when the file cannot be run, or the
// program runs away, this says why on standard error and ends the process with the code
// (the machine's state is not kept).
[[noreturn]] void run_com(pc::Machine& machine, const std::string& com_file, const std::string& program_path,
                          const std::string& tail, ComCounts* counts = nullptr, const std::string& module = "");

}  // namespace host
