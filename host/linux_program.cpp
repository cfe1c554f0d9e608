// The Linux programs: each opens the emulated PC (host options, machine directory, chip, front
// end), runs its DOS program on it, and keeps the machine's state when the program ends.
#include "host/linux_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/boot.h"
#include "host/chip_presets.h"
#include "host/headless.h"
#include "host/launcher.h"
#include "host/machine_dir.h"
#include "host/messages.h"
#include "host/options.h"
#include "host/state_files.h"
#include "host/window_loader.h"
#include "platform/command_line.h"
#include "pc_facts/edid.h"
#include "pc_facts/services.h"
#include "refresh/version.h"

namespace {

pc::Machine the_machine;
host::MachineDir machine_dir;
std::unique_ptr<pc::FrontEnd> front_end;

// The program as the options ask for it (the native code, or the .COM on the emulated CPU),
// with the front end and the ending of this run.
host::Launch the_launch;

[[noreturn]] void run(const std::string& program_path, const std::string& tail)
{
    host::Launch launch = the_launch;
    launch.program_path = program_path;
    launch.tail = tail;
    host::launch(the_machine, launch);
}

// The 128 bytes of an EDID block in `path`: a regular file of just that size.
bool read_edid_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = host::system_error("--edid: cannot read", path);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bytes.assign(EDID_BLOCK_BYTES, 0);
    bool whole = S_ISREG(st.st_mode) && st.st_size == EDID_BLOCK_BYTES &&
                 ::read(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    if (!whole)
        error = "--edid: " + host::quote(path, 200) + " is no file of the 128 bytes of an EDID block";
    return whole;
}

// The program ended (DOS function 4Ch): the machine's state is kept, then the process ends.
void end_run(uint8_t code)
{
    if (the_machine.front_end != nullptr)
        the_machine.front_end->program_ending();
    std::string error;
    if (!machine_dir.save(the_machine, error))
        host::fail("the chip's state was not kept: " + error);
    std::exit(code);
}

}  // namespace

int host::run_linux_program(int argc, char** argv, const ProgramInfo& own)
{
    // A file size limit then shows as a short write (a full disk), not as a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    host::set_command_name(own.command);

    host::HostOptions options;
    std::string error;
    if (!host::parse_host_options(argc, argv, options, error))
        host::fail(error);
    if (options.help) {
        std::fputs(host::host_help_text(own).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", own.command, VRATESET_VERSION);
        return 0;
    }
    std::vector<host::Action> actions;
    if (options.events && !host::parse_event_script(*options.events, actions, error))
        host::fail("bad --events script: " + error);

    std::optional<pc::RegisterImage> chip;
    if (options.chip) {
        pc::RegisterImage image{};
        if (!host::parse_chip_spec(*options.chip, image, error))
            host::fail(error);
        chip = image;
    }
    std::vector<uint8_t> edid;
    if (options.edid && !read_edid_file(*options.edid, edid, error))
        host::fail(error);
    std::string tail = host::command_tail(options.dos_args);
    if (tail.size() > COMMAND_TAIL_MAX)
        host::fail("the DOS command line would be " + std::to_string(tail.size()) + " characters long; DOS takes " +
                   std::to_string(COMMAND_TAIL_MAX) + " at most");
    for (const std::string& warning : options.warnings)
        host::warn(warning);

    // The program that runs: this one, or the one a .COM file's name says it is (vrateset
    // --com=VRATETST.COM runs VRATETST, as C:\VRATETST.COM, its waits ending by themselves).
    const ProgramInfo* program = &own;
    if (options.com) {
        the_launch.program.com_file = options.com->empty() ? host::com_folder() + "/" + own.name + ".COM" : *options.com;
        if (!host::check_com_file(the_launch.program.com_file, error))
            host::fail(error);
        if (const ProgramInfo* named = host::program_of_com_file(the_launch.program.com_file))
            program = named;
    }
    if (options.boot && !program->boots)
        host::fail(std::string("--boot runs the VRATESET lines of AUTOEXEC.BAT with VRATESET, not with ") +
                   program->name);
    std::string dir = options.machine_dir.empty() ? host::default_machine_dir() : options.machine_dir;
    if (dir.empty())
        host::fail("no machine directory: set HOME or XDG_STATE_HOME, or give --machine=DIR");
    if (!host::check_shot_files(actions, dir, error))
        host::fail("bad --events script: " + error);
    if (!machine_dir.open(dir, chip, the_machine, error))
        host::fail(error);

    the_machine.mouse.installed = !options.no_mouse;
    the_machine.dos.version_major = options.dos_major;
    the_machine.dos.version_minor = options.dos_minor;
    the_machine.vga.memory_kb = options.video_memory_kb;
    the_machine.video_bios.vbe = !options.no_vbe;
    the_machine.vga.shows_retrace = !options.no_retrace;
    the_machine.video_bios.ddc = !options.no_ddc;
    if (!options.monitor.empty())
        the_machine.monitor.preset = pc::find_monitor_preset(options.monitor);
    if (options.edid)
        the_machine.monitor.edid_override = edid;
    if (options.cpu)
        the_machine.processor = *options.cpu == "8086" ? pc::Processor::I8086
                                : *options.cpu == "286" ? pc::Processor::I286 : pc::Processor::I386;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool have_display = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
    if (options.headless || !have_display) {
        // Without a display a program that waits for a person is an error, but for a boot
        // line: the boot goes on. One whose waits end by themselves just runs.
        bool no_display = !options.headless && !options.boot && program->waits_for_a_person;
        auto headless = std::make_unique<host::HeadlessFrontEnd>(std::move(actions), no_display);
        headless->end_with_script = program->waits_for_a_person;   // else its waits time out
        front_end = std::move(headless);
    } else {
        front_end = std::make_unique<host::WindowLoader>(program->name);
    }
    the_launch.program.entry = program->entry;
    the_launch.front_end = front_end.get();
    the_launch.exit = end_run;
    bool com = !the_launch.program.com_file.empty();

    if (options.boot)
        host::boot(the_machine, machine_dir, {program->name, com ? "COM" : "EXE", options.config}, run);
    run(std::string("C:\\") + program->name + (com ? ".COM" : ".EXE"), tail);
}
