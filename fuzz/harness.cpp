#include "fuzz/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/launcher.h"
#include "host/programs.h"
#include "pc/dos_drive.h"
#include "tests/support/files.h"

namespace fuzz {

namespace {

std::jmp_buf program_ended;
int exit_code = 0;
std::string console;

// The program's end, taken over: back to run_program. Between here and its setjmp lie only
// frames of the launcher, the program, the platform and the machine, none with anything to
// destroy (the launcher's strings are copied before the program starts).
[[noreturn]] void end(uint8_t code)
{
    exit_code = code;
    std::longjmp(program_ended, 1);
}

[[noreturn]] void script_ran_out()
{
    exit_code = 125;
    std::longjmp(program_ended, 1);
}

}  // namespace

std::string fresh_drive()
{
    static std::string folder;
    if (folder.empty()) {
        char name[] = "/dev/shm/vrateset-fuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            std::strcpy(name, "/tmp/vrateset-fuzz-XXXXXX");
            if (mkdtemp(name) == nullptr)
                std::abort();
        }
        folder = name;
        std::atexit([] { remove_tree(folder); });
    }
    remove_tree(folder);
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::unique_ptr<pc::Machine> fresh_machine(const pc::RegisterImage& chip, const std::string& drive)
{
    auto machine = std::make_unique<pc::Machine>();
    machine->crtc.install(chip);
    machine->video_bios.program_timing();   // in text mode, as the BIOS starts it
    machine->drive_c = pc::DosDrive(drive);
    return machine;
}

Outcome run_program(pc::Machine& machine, const std::vector<std::string>& args, const std::vector<host::Action>& events,
                    const std::string& program)
{
    static std::unique_ptr<host::HeadlessFrontEnd> front_end;
    front_end = std::make_unique<host::HeadlessFrontEnd>(events);
    front_end->ran_out = script_ran_out;
    console.clear();
    host::Launch launch;
    launch.program.entry = host::program_named(program)->entry;
    launch.program_path = "C:\\" + pc::upper_case(program) + ".EXE";
    launch.tail = host::command_tail(args);
    launch.front_end = front_end.get();
    launch.console = [](uint16_t, const char* text, size_t length) { console.append(text, length); };
    launch.exit = end;
    if (setjmp(program_ended) == 0)
        host::launch(machine, launch);
    machine.front_end = nullptr;
    return Outcome{exit_code, console};
}

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "finding: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz
