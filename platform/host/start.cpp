// Start and end of the Linux program: host options, the machine directory, the DOS view of
// the command line, and boot replay.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/boot.h"
#include "pc/chip_presets.h"
#include "pc/headless.h"
#include "pc/host_options.h"
#include "pc/machine_dir.h"
#include "pc/window_loader.h"
#include "platform/host/host_machine.h"
#include "platform/pc_services.h"
#include "platform/system.h"

namespace {

const char PROGRAM_NAME[] = "VRATESET";
const char PROGRAM_PATH[] = "C:\\VRATESET.EXE";

pc::Machine the_machine;
pc::MachineDir* machine_dir = nullptr;   // set once the machine directory is open
std::unique_ptr<pc::FrontEnd> front_end;

// The DOS command line handed to main; lives for the whole run.
std::vector<std::string> dos_words;
std::vector<char*> dos_argv;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "vrateset: %s\n", message.c_str());
    std::exit(EXIT_HOST_ERROR);
}

void set_dos_command_line(const std::string& program_path, const std::vector<std::string>& args, int* argc,
                          char*** argv)
{
    dos_words.clear();
    dos_words.push_back(program_path);
    dos_words.insert(dos_words.end(), args.begin(), args.end());
    dos_argv.clear();
    for (std::string& word : dos_words)
        dos_argv.push_back(word.data());
    dos_argv.push_back(nullptr);
    *argc = static_cast<int>(dos_words.size());
    *argv = dos_argv.data();
}

// Power-cycles the chip and runs each AUTOEXEC.BAT line that starts the program, each in a
// process of its own, in order. Returns only in such a process, with its command line set.
void boot(int* argc, char*** argv)
{
    std::string error;
    the_machine.crtc.power_cycle();
    if (!machine_dir->save(the_machine, error))
        fail(error);

    std::string contents;
    std::string autoexec = the_machine.drive_c.host_path("C:\\AUTOEXEC.BAT");
    if (autoexec.empty() || !pc::read_file(autoexec, contents))
        std::fprintf(stderr, "boot: no C:\\AUTOEXEC.BAT\n");

    int last_status = 0;
    for (const std::string& text : pc::batch_file_lines(contents)) {
        pc::BatchLine line = pc::classify_batch_line(text, PROGRAM_NAME);
        if (!line.runs_program) {
            std::fprintf(stderr, "boot: skipped: %s\n", text.c_str());
            continue;
        }
        std::fprintf(stderr, "boot: runs:    %s\n", text.c_str());
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0)
            fail("cannot start a process for the boot line");
        if (child == 0) {
            set_dos_command_line(line.program_path, line.args, argc, argv);
            return;
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
        }
        if (!WIFEXITED(status))
            fail("the boot line ended abnormally: " + text);
        last_status = WEXITSTATUS(status);
        if (last_status == EXIT_HOST_ERROR)
            std::exit(EXIT_HOST_ERROR);
        if (!machine_dir->reload(the_machine, error))
            fail(error);
    }
    std::exit(last_status);
}

// The program ended (DOS function 4Ch): the machine's state is kept, then the process ends.
void end_run(uint8_t code)
{
    if (the_machine.front_end != nullptr)
        the_machine.front_end->program_ending();
    std::string error;
    if (machine_dir != nullptr && !machine_dir->save(the_machine, error))
        fail("the chip's state was not kept: " + error);
    std::exit(code);
}

}  // namespace

void platform_start(int* argc, char*** argv)
{
    // A file size limit then shows as a short write (a full disk), not as a signal.
    std::signal(SIGXFSZ, SIG_IGN);

    pc::HostOptions options;
    std::string error;
    if (!pc::parse_host_options(*argc, *argv, options, error))
        fail(error);
    if (options.help) {
        std::fputs(pc::host_help_text().c_str(), stdout);
        std::exit(0);
    }
    std::vector<pc::Action> actions;
    if (options.events && !pc::parse_event_script(*options.events, actions, error))
        fail("bad --events script: " + error);
    std::optional<pc::RegisterImage> chip;
    if (options.chip) {
        pc::RegisterImage image{};
        if (!pc::parse_chip_spec(*options.chip, image, error))
            fail(error);
        chip = image;
    }
    std::string dir = options.machine_dir.empty() ? pc::default_machine_dir() : options.machine_dir;
    if (dir.empty())
        fail("no machine directory: set HOME or XDG_STATE_HOME, or give --machine=DIR");

    static pc::MachineDir opened;
    if (!opened.open(dir, chip, the_machine, error))
        fail(error);
    machine_dir = &opened;
    host::attach(&the_machine);

    the_machine.mouse.installed = !options.no_mouse;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool have_display = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
    if (options.headless || !have_display)
        front_end = std::make_unique<pc::HeadlessFrontEnd>(std::move(actions));
    else
        front_end = std::make_unique<pc::WindowLoader>();
    the_machine.front_end = front_end.get();

    the_machine.dos.program_exit = end_run;
    if (options.boot)
        boot(argc, argv);
    else
        set_dos_command_line(PROGRAM_PATH, options.dos_args, argc, argv);
}

