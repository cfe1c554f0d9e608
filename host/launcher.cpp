/*
 * Attaches the platform to a machine and starts a program on it, either as native code through the
 * start-up or as a .COM image run by a CPU module loaded at run time. launch sets the front end,
 * console and ending on the machine, then hands off to run_com or run_native, both declared not to
 * return. A .COM is checked and read whole before the module is opened and DOS loads it. The
 * folder helpers find modules and .COM files from the executable's own place, read through
 * /proc/self/exe.
 */
#include "host/launcher.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/console.h"
#include "host/exit_codes.h"
#include "host/messages.h"
#include "host/state_files.h"
#include "pc_facts/memory.h"
#include "platform/host/native_machine.h"

namespace host {

namespace {

// The .COM file's bytes; ends the process when it cannot be read whole.
std::vector<uint8_t> read_com_file(const std::string& com_file)
{
    std::string error;
    if (!check_com_file(com_file, error))
        fail(error);
    std::vector<uint8_t> image;
    int fd = ::open(com_file.c_str(), O_RDONLY | O_CLOEXEC);
    uint8_t buffer[4096];
    ssize_t got;
    // The loop stops once the image passes COM_MOST_BYTES, so a file that grew after the check is
    // read at most one 4096-byte buffer past the limit and then refused below.
    while (fd >= 0 && image.size() <= COM_MOST_BYTES && (got = ::read(fd, buffer, sizeof buffer)) > 0)
        image.insert(image.end(), buffer, buffer + got);
    // An empty image covers a file that shrank to nothing after check_com_file was called.
    if (fd < 0 || image.empty() || image.size() > COM_MOST_BYTES)
        fail("cannot run the DOS program " + quote(com_file, 200) + ": it could not be read whole");
    ::close(fd);
    return image;
}

[[noreturn]] void run_com(pc::Machine& machine, const Program& program, const std::string& program_path,
                          const std::string& tail)
{
    std::vector<uint8_t> image = read_com_file(program.com_file);
    // With no module given, the CPU module is taken from module_folder(), which is the build tree
    // or the installed prefix.
    std::string path = program.cpu_module.empty() ? module_folder() + "/" + COM_MODULE : program.cpu_module;
    // RTLD_NOW resolves every symbol at load, so a module missing one fails here rather than
    // mid-run; RTLD_LOCAL keeps its symbols out of later lookups.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto run = handle != nullptr ? reinterpret_cast<RunComFunction>(dlsym(handle, COM_MODULE_ENTRY)) : nullptr;
    // dlerror reports whichever of dlopen or dlsym failed.
    if (run == nullptr)
        fail("cannot start the emulated CPU: " + excerpt(dlerror(), 200));
    pc::LoadedProgram loaded;
    std::string error;
    if (!pc::load_program(machine, program_path, tail, image.data(), image.size(), loaded, error))
        fail("cannot run the DOS program " + quote(program.com_file, 200) + ": " + error);
    char message[512] = "";
    // The module runs the program and writes any message into the buffer, bounded by its size; its
    // return value becomes the process's exit code.
    int code = run(&machine, &loaded, program.counts, message, sizeof message);
    warn(message);
    std::exit(code);
}

[[noreturn]] void run_native(pc::Machine& machine, const Program& program, const std::string& program_path,
                             const std::string& tail)
{
    load_native_program(machine, program_path, tail);
    // The start-up splits the tail in place, as the DOS start-up splits the PSP's copy.
    static char path[DOS_PATH_SIZE], text[COMMAND_TAIL_MAX + 1];
    std::strncpy(path, program_path.c_str(), sizeof path - 1);
    std::strncpy(text, tail.c_str(), COMMAND_TAIL_MAX);
    // strncpy writes no terminator when the tail holds COMMAND_TAIL_MAX characters or more, so the
    // end is set here.
    text[COMMAND_TAIL_MAX] = '\0';
    start_program(program.entry, path, text);
}

}  // namespace

void load_native_program(pc::Machine& machine, const std::string& program_path, const std::string& tail)
{
    native::attach(&machine);
    pc::LoadedProgram loaded;
    std::string error;
    // No image is passed (nullptr, 0), so the load builds only DOS's side of the program: its
    // environment, PSP and block of memory.
    pc::load_program(machine, program_path, tail, nullptr, 0, loaded, error);
    native::reset_program_state();
}

void launch(pc::Machine& machine, const Launch& launch)
{
    native::attach(&machine);
    machine.front_end = launch.front_end;
    // An empty console falls back to the host's terminal; an empty exit leaves
    // machine.dos.program_exit as it was.
    machine.dos.console = launch.console ? launch.console : show_on_terminal;
    if (launch.exit)
        machine.dos.program_exit = launch.exit;
    // No string made here outlives the program's start: an in-process caller may end the
    // program by a long jump past these frames (the fuzzers do).
    if (!launch.program.com_file.empty())
        run_com(machine, launch.program, launch.program_path, launch.tail);
    // Reached only when no .COM file is named, since run_com does not return.
    run_native(machine, launch.program, launch.program_path, launch.tail);
}

std::string program_folder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept spare and the returned length builds the
    // string; e.g. /usr/bin/vrateset gives /usr/bin, and a failed read gives ".".
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string exe(path, size_t(length));
    return exe.substr(0, exe.rfind('/'));
}

namespace {

// `relative` to the program's folder, unless `file` lies beside the program (the build tree).
std::string installed_folder(const char* relative, const char* file)
{
    std::string here = program_folder();
    struct stat st;
    // A file named `file` beside the executable marks the build tree; otherwise the folder is the
    // relative one under the program's folder.
    if (stat((here + "/" + file).c_str(), &st) == 0)
        return here;
    return here + "/" + relative;
}

}  // namespace

std::string module_folder()
{
    return installed_folder(VRATESET_MODULE_DIR_FROM_BIN, COM_MODULE);
}

std::string com_folder()
{
    return installed_folder(VRATESET_COM_DIR_FROM_BIN, "VRATESET.COM");
}

std::string command_tail(const std::vector<std::string>& args)
{
    std::string tail;
    for (const std::string& arg : args)
        tail += " " + (arg.empty() || arg.find_first_of(" \t") != std::string::npos ? "\"" + arg + "\"" : arg);
    return tail;
}

bool check_com_file(const std::string& com_file, std::string& error)
{
    struct stat st;
    if (stat(com_file.c_str(), &st) != 0) {
        error = system_error("cannot run the DOS program", com_file);
        return false;
    }
    // A directory or device fails S_ISREG; sizes 0 and above COM_MOST_BYTES are refused.
    if (!S_ISREG(st.st_mode) || st.st_size == 0 || size_t(st.st_size) > COM_MOST_BYTES) {
        error = "cannot run the DOS program " + quote(com_file, 200) + ": not a .COM file of 1 to " +
                std::to_string(COM_MOST_BYTES) + " bytes";
        return false;
    }
    return true;
}

}  // namespace host
