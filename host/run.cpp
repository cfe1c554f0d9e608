/*
 * Finds the running executable's folder, turns arguments into a DOS command tail, and runs the
 * program's main on the machine with argv split from that tail, ending the process with main's
 * result.
 */
#include "host/run.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/command_line.h"
#include "platform/host/host_machine.h"
#include "platform/system.h"

namespace host {

std::string program_folder()
{
    char path[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string; on failure the
    // current folder is used.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string exe(path, size_t(length));
    return exe.substr(0, exe.rfind('/'));
}

std::string command_tail(const std::vector<std::string>& args)
{
    std::string tail;
    for (const std::string& arg : args)
        tail += " " + (arg.empty() || arg.find_first_of(" \t") != std::string::npos ? "\"" + arg + "\"" : arg);
    return tail;
}

void run_program(pc::Machine& machine, const std::string& program_path, const std::string& tail)
{
    attach(&machine);
    // The arguments the program's start-up makes of its command tail, as the DOS build does.
    static char path[128], text[COMMAND_TAIL_MAX + 1];
    static char* argv[COMMAND_TAIL_MAX / 2 + 2];
    // Static arrays start zeroed and strncpy writes fewer bytes than each holds, so both stay
    // terminated.
    std::strncpy(path, program_path.c_str(), sizeof path - 1);
    std::strncpy(text, tail.c_str(), COMMAND_TAIL_MAX);
    argv[0] = path;
    int argc = split_command_tail(text, argv, int(sizeof argv / sizeof argv[0]));
    platform_exit(vrateset_main(argc, argv));
}

}  // namespace host
