// Starting a program on the emulated PC, the one way every caller does it (the Linux program,
// its boot, the tests, the fuzzers and the benchmarks): the platform attached to the machine,
// the program's state as at its first start, DOS's loading, then the program itself, natively
// or as a .COM on the emulated 386.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/com_runner.h"
#include "pc/machine.h"
#include "platform/start.h"

namespace host {

// What runs: the native code from its entry, or a .COM file on the emulated CPU.
struct Program {
    ProgramEntry entry = nullptr;
    std::string com_file;             // set: this .COM instead of `entry`
    std::string cpu_module;           // the CPU module; "": the one beside the Linux program
    ComCounts* counts = nullptr;      // what the CPU did, counted when given
};

struct Launch {
    Program program;
    std::string program_path;         // as DOS starts it, e.g. C:\VRATESET.EXE
    std::string tail;                 // the command tail (cut at COMMAND_TAIL_MAX)
    pc::FrontEnd* front_end = nullptr;   // the person at the machine; none: no input ever comes
    // The console (handles 0 to 2) as the program writes it; empty: the host's terminal, with
    // DOS line ends shown as the host's.
    std::function<void(uint16_t handle, const char* text, size_t length)> console;
    // The program's end (DOS function 4Ch); must not come back. Empty: the process ends.
    std::function<void(uint8_t code)> exit;
};

// Runs the program; it ends through `launch.exit`. When a .COM cannot be loaded or its CPU
// cannot start, or it runs away, this says why on stderr and ends the process with that code.
[[noreturn]] void launch(pc::Machine& machine, const Launch& launch);

// The native program on `machine` as DOS loads a program (its environment, PSP and block of
// memory), the platform attached to the machine, and the program's state as at its first
// start: what runs it natively, and what a test does before it calls the program's code.
void load_native_program(pc::Machine& machine, const std::string& program_path, const std::string& tail);

// The folder the Linux program was started from.
std::string program_folder();
// Where its modules (vrateset-com.so, vrateset-window.so) and its .COM files are: beside the
// program in the build tree; installed, in the lib/vrateset and share/vrateset folders of
// its prefix, found from the program's own place (so a prefix can be moved as a whole).
std::string module_folder();
std::string com_folder();

// The command tail DOS passes for these arguments: each after a blank, quoted when it is
// empty or holds a blank.
std::string command_tail(const std::vector<std::string>& args);

// False with `error` set when `com_file` is no .COM program DOS would load: a regular file of 1
// to COM_MOST_BYTES bytes. Found before anything is made.
bool check_com_file(const std::string& com_file, std::string& error);

}  // namespace host
