// The whole program run in a child process on an emulated PC that the test sets up itself,
// with settings no command line reaches (free memory, a power cut).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/machine.h"

struct InProcessRun {
    int exit_code = -1;            // -1 when the program did not end through DOS (killed)
    std::string out;               // what it wrote on the console
    pc::RegisterImage registers{};  // the chip's registers when it ended
    uint64_t dos_calls = 0;         // DOS calls it made, its end included
    bool keys_left = false;         // keys still waiting in the keyboard buffer when it ended
};

// VRATESET's native code, or VRATESET.COM or VRATETST.COM on the emulated CPU.
enum class Program { NATIVE, COM, VRATETST_COM };

inline void PrintTo(Program program, std::ostream* os)
{
    *os << (program == Program::NATIVE ? "native" : program == Program::COM ? "VRATESET.COM" : "VRATETST.COM");
}

// `setup` installs the chip, drive C: and settings on a fresh machine; `events` is an event
// script for the selection screen (or VRATETST's question).
InProcessRun run_in_process(const std::function<void(pc::Machine&)>& setup, const std::vector<std::string>& args,
                            const std::string& events = "", Program program = Program::NATIVE);

// A fresh machine with the chip preset `chip` and drive C: in `drive`.
std::function<void(pc::Machine&)> machine_with(const std::string& chip, const std::string& drive);
