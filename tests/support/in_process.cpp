#include "tests/support/in_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/chip_presets.h"
#include "host/com_loader.h"
#include "host/headless.h"
#include "host/run.h"
#include "vrateset/globals.h"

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
    if (pipe(results) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        static pc::Machine machine;   // lives until the child ends
        setup(machine);
        std::vector<host::Action> actions;
        std::string error;
        host::parse_event_script(events, actions, error);
        static host::HeadlessFrontEnd front_end(actions);
        machine.front_end = &front_end;
        static std::string out;
        machine.dos.console = [](uint16_t, const char* text, size_t length) { out.append(text, length); };
        // At the end: the console text and the registers go to the test, through the pipe.
        static int report;
        report = results[1];
        machine.dos.program_exit = [](uint8_t code) {
            uint32_t length = uint32_t(out.size());
            uint64_t calls = machine.dos.calls;
            bool sent = write(report, &length, sizeof length) == sizeof length &&
                        write(report, out.data(), out.size()) == ssize_t(out.size()) &&
                        write(report, machine.crtc.registers.data(), 256) == 256 &&
                        write(report, &calls, sizeof calls) == sizeof calls;
            _exit(sent ? code : 99);
        };
        if (program == Program::COM)
            host::run_com(machine, VRATESET_BUILD_DIR "/VRATESET.COM", "C:\\VRATESET.COM", host::command_tail(args),
                          nullptr, VRATESET_BUILD_DIR "/vrateset-com.so");
        host::run_program(machine, "C:\\VRATESET.EXE", host::command_tail(args));
    }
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
    if (!WIFEXITED(status) || data.size() < sizeof length)
        return run;
    std::memcpy(&length, data.data(), sizeof length);
    if (data.size() != sizeof length + length + 256 + sizeof run.dos_calls) {
        ADD_FAILURE() << "the child's report is incomplete";
        return run;
    }
    run.exit_code = WEXITSTATUS(status);
    run.out = data.substr(sizeof length, length);
    std::memcpy(run.registers.data(), data.data() + sizeof length + length, 256);
    std::memcpy(&run.dos_calls, data.data() + sizeof length + length + 256, sizeof run.dos_calls);
    return run;
}
