/*
 * Power-cycles the emulated chip, saves the machine to its directory, then reads C:\AUTOEXEC.BAT
 * from the emulated drive C one line at a time and hands each line to the batch interpreter,
 * listing on stderr what became of it. A line that starts the program runs it in a forked child.
 * The parent then reloads the machine from the directory, so the next line sees what that run left
 * there. The read offset is carried from line to line and `run_line` may move it, which is how a
 * jump lands on another line. The process ends with the last program's exit code.
 */
#include "host/boot.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/console.h"
#include "host/exit_codes.h"
#include "host/launcher.h"
#include "host/machine_dir.h"
#include "host/messages.h"
#include "pc/batch_file.h"
#include "pc/batch_interpreter.h"
#include "pc_facts/services.h"
#include "platform/command_line.h"

namespace host {

namespace {

const char AUTOEXEC[] = "C:\\AUTOEXEC.BAT";

// "boot: runs:    TEXT", the verb padded so that the lines' texts stand one under another.
void list(const char* verb, const std::string& text, const std::string& note = "")
{
    std::string head = std::string(verb) + ":";
    // Pads the verb and its colon to 9 columns: "runs:" becomes "runs:" plus four spaces, and
    // "skipped:" (8 characters) gets one space, so every listed text starts in the same column.
    head.resize(9, ' ');
    std::fprintf(stderr, "boot: %s%s%s\n", head.c_str(), excerpt(text, BATCH_LINE_MAX).c_str(),
                 note.empty() ? "" : ("   [" + note + "]").c_str());
}

// Runs one program line in a process of its own; its exit code.
int run_program(const pc::BatchInterpreter::Step& step, const std::string& text, const ProgramStarter& start)
{
    // Flushes stdio buffers before the fork, so text still buffered is not written a second time
    // by the child.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        fail("cannot start a process for the boot line");
    if (child == 0) {
        // If the boot process dies, the kernel kills the child with SIGKILL.
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // a boot line does not outlive the boot
        // The command tail is cut to COMMAND_TAIL_MAX characters before the program sees it.
        start(step.program_path, command_tail(step.args).substr(0, COMMAND_TAIL_MAX));
        // `start` is meant to end the process. If it returns, the child exits with
        // EXIT_HOST_ERROR, and the boot loop treats that code as fatal for the whole boot.
        std::_Exit(EXIT_HOST_ERROR);
    }
    int status = 0;
    // `waitpid` is retried until it reports the child, for example after an interrupted call.
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit code to pass on, so the boot stops.
    if (!WIFEXITED(status))
        fail("the boot line ended abnormally: " + quote(text));
    return WEXITSTATUS(status);
}

}  // namespace

void boot(pc::Machine& machine, MachineDir& machine_dir, const BootSettings& settings, const ProgramStarter& start)
{
    std::string error;
    // The power cycle and the BIOS's text-mode timing come before the save, because every program
    // run loads the machine from what is saved here.
    machine.crtc.power_cycle();
    machine.video_bios.program_timing();   // the BIOS starts in text mode
    if (!machine_dir.save(machine, error))
        fail(error);

    // Flushes stdio before writing straight to the terminal, so DOS's text keeps its order with
    // any buffered output.
    auto console = [](const std::string& text) {
        std::fflush(nullptr);
        show_on_terminal(DOS_STDOUT, text.data(), text.size());
    };
    pc::BatchInterpreter batch(machine.drive_c, AUTOEXEC, settings.program, settings.extension, console);
    // CONFIG is set only when one was given. The boot stops if the batch environment has no room
    // for it.
    if (!settings.config.empty() && !batch.set_variable("CONFIG", settings.config))
        fail("--config: no room for it in the environment");
    int last_status = 0;
    uint64_t offset = 0;
    // `first` is true only for the first read. A file that cannot be read then is only noted on
    // stderr, while a failure on a later line prints COMMAND.COM's message on the console.
    for (bool first = true;; first = false) {
        pc::BatchRead read;
        if (uint16_t dos_error = pc::read_batch_line(machine.drive_c, AUTOEXEC, offset, read)) {
            if (first && dos_error == DOS_ERROR_FILE_NOT_FOUND)
                std::fprintf(stderr, "boot: no C:\\AUTOEXEC.BAT\n");
            else if (first)
                std::fprintf(stderr, "boot: C:\\AUTOEXEC.BAT is not run: DOS error %u\n", unsigned(dos_error));
            else
                console("Batch file missing\r\n");   // COMMAND.COM's words
            break;
        }
        if (!read.found)
            break;
        // The offset moves past the line before it runs, so a line that does not jump is followed
        // by the next one. `run_line` may change `offset`.
        offset = read.next;
        pc::BatchInterpreter::Step step = batch.run_line(read.text, offset);
        switch (step.kind) {
        case pc::BatchInterpreter::Step::NOTHING:
            list("skipped", read.text);
            break;
        case pc::BatchInterpreter::Step::DONE:
            list("does", read.text);
            break;
        case pc::BatchInterpreter::Step::NOT_RUN:
            list("not run", read.text, step.why);
            break;
        case pc::BatchInterpreter::Step::FAILED:
            list("fails", read.text, step.why);
            break;
        case pc::BatchInterpreter::Step::PROGRAM:
            list("runs", read.text);
            last_status = run_program(step, read.text, start);
            // EXIT_HOST_ERROR means the child could not run the line at all, so the boot ends with
            // that code instead of going on.
            if (last_status == EXIT_HOST_ERROR)
                std::exit(EXIT_HOST_ERROR);
            // The program's exit code becomes the interpreter's errorlevel for the lines that
            // follow.
            batch.errorlevel = last_status;
            if (!machine_dir.reload(machine, error))
                fail(error);
            break;
        }
        // A Ctrl-Z or the end of the file ended the line: the batch ends, unless a GOTO went on.
        if (step.ends_batch || (read.last && offset == read.next))
            break;
    }
    // Reached after the last line. The status is 0 when no program line ran.
    std::exit(last_status);
}

}  // namespace host
