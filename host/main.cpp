// A Linux program: the DOS program PROGRAM_COMMAND names (vrateset, vratetst, ...) on the
// emulated PC. The build compiles this once for each program, with its command.
#include <cstdio>

#include "host/linux_program.h"

int main(int argc, char** argv)
{
    const host::ProgramInfo* program = host::program_named(PROGRAM_COMMAND);
    if (program == nullptr) {
        std::fprintf(stderr, "%s: no such program in this build\n", PROGRAM_COMMAND);
        return 64;
    }
    return host::run_linux_program(argc, argv, *program);
}
