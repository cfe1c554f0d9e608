// The boot: COMMAND.COM running C:\AUTOEXEC.BAT on the emulated PC after a power cycle, as far
// as this program is concerned: which lines start it, with which program path and arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace host {

class MachineDir;

struct BatchLine {
    std::string text;                 // the line without its line end
    bool runs_program = false;
    std::string program_path;         // the DOS path it starts, e.g. C:\UTIL\VRATESET.EXE
    std::vector<std::string> args;    // its arguments, redirections left out
};

// `program` is the program's file name without extension, in upper case; a line that names it
// without an extension starts it with `extension` (the program file DOS finds).
BatchLine classify_batch_line(const std::string& line, const std::string& program,
                              const std::string& extension = "EXE");

// Starts the program from a DOS path with a command tail; it ends its process.
using ProgramStarter = std::function<void(const std::string& program_path, const std::string& tail)>;

// Power-cycles the chip, then reads C:\AUTOEXEC.BAT as COMMAND.COM does, a line at a time from
// the offset after the line before: a line that starts `program` runs it in a process of its
// own (loaded afresh, as DOS loads it), and the file is read on from that offset afterwards,
// whatever the run changed; every line read is listed on stderr ("boot: runs:" or
// "boot: skipped:"). Exits with the last run's exit code (0 with none).
[[noreturn]] void boot(pc::Machine& machine, MachineDir& machine_dir, const std::string& program,
                       const std::string& extension, const ProgramStarter& start);

}  // namespace host
