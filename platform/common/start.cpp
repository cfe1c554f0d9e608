#include "platform/start.h"

#include "platform/command_line.h"
#include "platform/system.h"

namespace {
const int MAX_ARGS = COMMAND_TAIL_MAX / 2 + 2;   // every other character a blank, argv[0] and the 0
char* argv[MAX_ARGS + 1];
}  // namespace

void start_program(ProgramEntry entry, char* program_path, char* tail)
{
    argv[0] = program_path;
    int argc = split_command_tail(tail, argv, MAX_ARGS);
    platform_exit(entry(argc, argv));
}
