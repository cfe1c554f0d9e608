// vrateset: VRATESET on the emulated PC.
#include "host/launcher.h"
#include "host/linux_program.h"

int main(int argc, char** argv)
{
    return host::run_linux_program(argc, argv, host::VRATESET_PROGRAM, vrateset_main);
}
