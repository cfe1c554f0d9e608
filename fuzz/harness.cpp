#include "fuzz/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/run.h"
#include "platform/host/host_machine.h"
#include "tests/support/files.h"
#include "tests/support/program_globals.h"

namespace fuzz {

namespace {

std::jmp_buf program_ended;
int exit_code = 0;
std::string console;

// The program's end, taken over: back to run_program. Between here and its setjmp lie only
// frames of the program, the platform and the machine, none with anything to destroy.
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
    machine->drive_c = pc::DosDrive(drive);
    machine->dos.console = [](uint16_t, const char* text, size_t length) { console.append(text, length); };
    return machine;
}

Outcome run_program(pc::Machine& machine, const std::vector<std::string>& args, const std::vector<host::Action>& events)
{
    reset_program_globals();
    host::attach(&machine);
    static std::unique_ptr<host::HeadlessFrontEnd> front_end;
    front_end = std::make_unique<host::HeadlessFrontEnd>(events);
    front_end->ran_out = script_ran_out;
    machine.front_end = front_end.get();
    machine.dos.program_exit = end;
    console.clear();

    static std::vector<std::string> words;
    static std::vector<char*> argv;
    words = {"C:\\VRATESET.EXE"};
    words.insert(words.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (setjmp(program_ended) == 0) {
        int code = vrateset_main(int(words.size()), argv.data());
        end(uint8_t(code));   // main's end, as the start-up ends it
    }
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
