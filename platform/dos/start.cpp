// The C++ half of the start-up: the arguments from the PSP, then the program.
#include "platform/command_line.h"
#include "platform/dos/cpu.h"
#include "platform/system.h"

int main(int argc, char** argv);

namespace {

const uint16_t PSP_ENVIRONMENT = 0x2C;   // segment of the environment strings
const uint16_t PSP_TAIL_LENGTH = 0x80;
const uint16_t PSP_TAIL = 0x81;          // the command tail, ended by a CR
const uint16_t PATH_SIZE = 128;
const int MAX_ARGS = COMMAND_TAIL_MAX / 2 + 2;

char program_path[PATH_SIZE];
char tail[COMMAND_TAIL_MAX + 1];
char* argv[MAX_ARGS + 1];

// The program's path as DOS leaves it after the environment: the strings end with an empty
// one, then a count word (1), then the path.
void read_program_path(uint16_t environment)
{
    if (environment == 0)
        return;
    uint16_t at = 0;
    while (at < 0x7F00 && cpu_far_read8(environment, at) != 0) {   // each string
        while (at < 0x7F00 && cpu_far_read8(environment, at) != 0)
            ++at;
        ++at;
    }
    at = uint16_t(at + 1);
    uint16_t count = uint16_t(cpu_far_read8(environment, at) | cpu_far_read8(environment, uint16_t(at + 1)) << 8);
    if (count == 0)
        return;
    at = uint16_t(at + 2);
    for (uint16_t i = 0; i + 1 < PATH_SIZE; ++i) {
        char c = char(cpu_far_read8(environment, uint16_t(at + i)));
        if (c == '\0')
            break;
        program_path[i] = c;
    }
}

}  // namespace

extern "C" [[noreturn]] void dos_start()
{
    uint16_t psp = cpu_data_segment();
    read_program_path(uint16_t(cpu_far_read8(psp, PSP_ENVIRONMENT) | cpu_far_read8(psp, PSP_ENVIRONMENT + 1) << 8));
    uint16_t length = cpu_far_read8(psp, PSP_TAIL_LENGTH);
    if (length > COMMAND_TAIL_MAX)
        length = COMMAND_TAIL_MAX;
    for (uint16_t i = 0; i < length; ++i)
        tail[i] = char(cpu_far_read8(psp, uint16_t(PSP_TAIL + i)));
    argv[0] = program_path;
    int argc = split_command_tail(tail, argv, MAX_ARGS);
    platform_exit(main(argc, argv));
}
