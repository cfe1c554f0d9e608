/*
 * Runs one program launch in a forked child, so the emulated machine, its static state and _exit
 * stay apart from the test process. The child builds the machine with the caller's setup, parses
 * the event script, points the launch at native code or at a .COM file with its CPU module, and
 * gathers the console text. Its exit hook writes a report into a pipe and ends the child with the
 * program's code. The parent reads the pipe to its end, waits for the child, and decodes the
 * report: a 32-bit length, the console text, 256 register bytes, the DOS call count and the
 * keys-left flag.
 */
#include "tests/support/in_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/chip_presets.h"
#include "host/headless.h"
#include "host/launcher.h"
#include "host/programs.h"

std::function<void(pc::Machine&)> machine_with(const std::string& chip, const std::string& drive)
{
    return [chip, drive](pc::Machine& m) {
        pc::RegisterImage image{};
        std::string error;
        EXPECT_TRUE(host::parse_chip_spec(chip, image, error)) << error;
        m.crtc.install(image);
        m.drive_c = pc::DosDrive(drive);
    };
}

InProcessRun run_in_process(const std::function<void(pc::Machine&)>& setup, const std::vector<std::string>& args,
                            const std::string& events, Program program)
{
    int results[2];
    // Without a pipe there is no run: the default result, with exit code -1, is returned.
    if (pipe(results) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        // The console and exit hooks are lambdas without captures, so everything they touch has to
        // be static.
        static pc::Machine machine;   // lives until the child ends
        setup(machine);
        std::vector<host::Action> actions;
        std::string error;
        host::parse_event_script(events, actions, error);
        static host::HeadlessFrontEnd front_end(actions);
        static std::string out;
        static int report;
        report = results[1];
        host::Launch launch;
        // The entry is vrateset's for all three kinds; the two .COM kinds also get their com_file
        // and the CPU module.
        launch.program.entry = host::program_named("vrateset")->entry;
        if (program != Program::NATIVE) {
            launch.program.com_file = program == Program::COM ? VRATESET_BUILD_DIR "/VRATESET.COM"
                                                              : VRATESET_BUILD_DIR "/VRATETST.COM";
            launch.program.cpu_module = VRATESET_BUILD_DIR "/vrateset-com.so";
        }
        launch.program_path = program == Program::NATIVE ? "C:\\VRATESET.EXE"
                              : program == Program::COM  ? "C:\\VRATESET.COM"
                                                         : "C:\\VRATETST.COM";
        launch.tail = host::command_tail(args);
        launch.front_end = &front_end;
        launch.console = [](uint16_t, const char* text, size_t length) { out.append(text, length); };
        // At the end: the console text and the registers go to the test, through the pipe.
        launch.exit = [](uint8_t code) {
            uint32_t length = uint32_t(out.size());
            uint64_t calls = machine.dos.calls;
            bool keys_left = machine.keyboard.hit();
            bool sent = write(report, &length, sizeof length) == sizeof length &&
                        write(report, out.data(), out.size()) == ssize_t(out.size()) &&
                        write(report, machine.crtc.registers.data(), 256) == 256 &&
                        write(report, &calls, sizeof calls) == sizeof calls &&
                        write(report, &keys_left, sizeof keys_left) == sizeof keys_left;
            // 99 ends the child when any part of the report could not be written in full.
            _exit(sent ? code : 99);
        };
        host::launch(machine, launch);
    }
    // The parent must close its write end; otherwise read never sees end of file when the child
    // ends.
    close(results[1]);
    std::string data;
    char buffer[4096];
    ssize_t got;
    while ((got = read(results[0], buffer, sizeof buffer)) > 0)
        data.append(buffer, size_t(got));
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    InProcessRun run;
    uint32_t length = 0;
    // A killed child, or a report without its length, leaves the default result with exit code -1.
    if (!WIFEXITED(status) || data.size() < sizeof length)
        return run;
    std::memcpy(&length, data.data(), sizeof length);
    // The size must match exactly; for example console text "ok\n" makes 4 + 3 + 256 + 8 + 1 = 272
    // bytes with a one-byte bool.
    if (data.size() != sizeof length + length + 256 + sizeof run.dos_calls + sizeof run.keys_left) {
        ADD_FAILURE() << "the child's report is incomplete";
        return run;
    }
    run.exit_code = WEXITSTATUS(status);
    run.out = data.substr(sizeof length, length);
    std::memcpy(run.registers.data(), data.data() + sizeof length + length, 256);
    std::memcpy(&run.dos_calls, data.data() + sizeof length + length + 256, sizeof run.dos_calls);
    std::memcpy(&run.keys_left, data.data() + sizeof length + length + 256 + sizeof run.dos_calls, sizeof run.keys_left);
    return run;
}
