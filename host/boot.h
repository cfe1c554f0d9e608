// The boot: COMMAND.COM running C:\AUTOEXEC.BAT on the emulated PC after a power cycle, as
// MS-DOS 6 runs it (pc/batch_interpreter.h), with the program's lines run in processes of
// their own.
#pragma once

#include <functional>
#include <string>

#include "pc/machine.h"

namespace host {

class MachineDir;

// Starts the program from a DOS path with a command tail; it ends its process.
using ProgramStarter = std::function<void(const std::string& program_path, const std::string& tail)>;

struct BootSettings {
    std::string program;     // the program whose lines run it: its name in upper case, e.g. VRATESET
    std::string extension;   // its file's extension, for a line that names none: COM or EXE
    std::string config;      // CONFIG, as a CONFIG.SYS menu sets it; "": not set
};

// Power-cycles the chip, then reads C:\AUTOEXEC.BAT as COMMAND.COM does, a line at a time from
// the offset after the line before: a line that starts the program runs it in a process of its
// own (loaded afresh, as DOS loads it), and the file is read on from that offset afterwards,
// whatever the run changed. What DOS prints (ECHO, the echo of lines, its messages) goes to
// standard output; every line read is listed on stderr, with what DOS did with it ("boot:
// runs:", "does:", "skipped:", "not run:", "fails:"). Exits with the last run's exit code (0
// with none).
[[noreturn]] void boot(pc::Machine& machine, MachineDir& machine_dir, const BootSettings& settings,
                       const ProgramStarter& start);

}  // namespace host
