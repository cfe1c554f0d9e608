#include "platform/start.h"

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/system.h"

// For a DOS before 2.0, '$'-ended for function 09h, which every DOS has (the DOS start-up
// shows it too, before any of this runs).
extern "C" const char needs_dos_2[] = "This program requires DOS 2.0 or later.\r\n$";

namespace {
const int MAX_ARGS = COMMAND_TAIL_MAX / 2 + 2;   // every other character a blank, argv[0] and the 0
char* argv[MAX_ARGS + 1];
}  // namespace

void start_program(ProgramEntry entry, char* program_path, char* tail)
{
    if (dos_version_major() < 2) {
        dos_print_string(needs_dos_2);
        platform_exit(3);
    }
    argv[0] = program_path;
    int argc = split_command_tail(tail, argv, MAX_ARGS);
    platform_exit(entry(argc, argv));
}
