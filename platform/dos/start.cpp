// The C++ half of the start-up: the program's path and command tail from DOS, then the program.
#include "pc_facts/memory.h"
#include "platform/dos/cpu.h"
#include "platform/start.h"

int main(int argc, char** argv);

namespace {

char program_path[DOS_PATH_SIZE];
char tail[COMMAND_TAIL_MAX + 1];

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
    for (uint16_t i = 0; i + 1 < DOS_PATH_SIZE; ++i) {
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
    start_program(main, program_path, tail);
}
