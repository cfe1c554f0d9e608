// What the fuzzers share: the whole program run in-process on a fresh emulated PC, over and
// over, with a drive C: of its own in memory-backed storage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "pc/machine.h"

namespace fuzz {

// A fresh folder for drive C:, the same one for the whole fuzzing process, emptied on each call.
std::string fresh_drive();

// A fresh machine with these registers and drive C: in `drive`.
std::unique_ptr<pc::Machine> fresh_machine(const pc::RegisterImage& chip, const std::string& drive);

struct Outcome {
    int exit_code;     // the program's, or 125 when the event script ran out
    std::string out;   // the console
};

// Runs the whole program (VRATESET unless `program` names another), from its main, with
// argv[1..] = `args` and `events` for the selection screen. Its ending (DOS function 4Ch)
// returns here.
Outcome run_program(pc::Machine& machine, const std::vector<std::string>& args,
                    const std::vector<host::Action>& events = {}, const std::string& program = "vrateset");

// Stops the fuzzer with a finding when `holds` is false.
void check(bool holds, const char* what);

}  // namespace fuzz
