// Runs the built program as a user would and collects what it did.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/register_image.h"

struct RunResult {
    int exit_code = -1;   // -1 when it did not exit normally
    bool timed_out = false;
    std::string out;
    std::string err;
};

// A run that takes longer than this is ended and counts as hanging.
const int RUN_TIME_LIMIT_SECONDS = 60;

// A command running in a process of its own, its output gathered; it never outlives the test.
class StartedRun {
public:
    // Starts `command` (command[0] the program's path), standard input empty. `env` entries
    // ("NAME=value") are added to the environment; a `file_size_limit` of 0 or more bytes caps
    // every file it writes, as a full disk would.
    StartedRun(const std::vector<std::string>& command, const std::vector<std::string>& env = {},
               long file_size_limit = -1);
    ~StartedRun();
    StartedRun(const StartedRun&) = delete;
    StartedRun& operator=(const StartedRun&) = delete;

    std::string err_so_far() const;                                     // its standard error until now
    bool wait_for_err(const std::string& text, int seconds = 30) const;   // false: not said in time
    bool ended();
    // Waits up to `seconds` for its end (then kills it): what the run gave.
    RunResult finish(int seconds = RUN_TIME_LIMIT_SECONDS);

private:
    pid_t pid_ = -1;   // negative once it has ended
    int status_ = 0;
    int out_fd_ = -1, err_fd_ = -1;
};

// Runs `argv` (argv[0] the program's path), standard input empty. `env` entries
// ("NAME=value") are added to the environment; a `file_size_limit` of 0 or more bytes caps
// every file the program writes, as a full disk would.
RunResult run_command(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                      long file_size_limit = -1, int time_limit_seconds = RUN_TIME_LIMIT_SECONDS);

// The end-to-end cases run against both programs: the native code, and VRATESET.COM on the
// emulated CPU (vrateset --com) when the environment says VRATESET_PROGRAM=com.
bool testing_the_dos_program();

// The command that runs the program under test with `args` (host options and DOS arguments).
std::vector<std::string> vrateset_command(const std::vector<std::string>& args);

// Runs the program with `args` (host options and DOS arguments).
RunResult run_vrateset(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                       long file_size_limit = -1, int time_limit_seconds = RUN_TIME_LIMIT_SECONDS);

// The command that runs VRATETST with `args`: build/vratetst, or VRATETST.COM on the emulated
// CPU (vrateset --com=.../VRATETST.COM) when the DOS program is under test.
std::vector<std::string> vratetst_command(const std::vector<std::string>& args);

// Starts the program with `args` and returns without waiting; its output goes nowhere.
pid_t start_vrateset(const std::vector<std::string>& args);

// A machine directory in a fresh temporary folder, removed again on destruction.
class TempMachine {
public:
    explicit TempMachine(const std::string& chip = "");
    ~TempMachine();
    TempMachine(const TempMachine&) = delete;
    TempMachine& operator=(const TempMachine&) = delete;

    const std::string& dir() const { return dir_; }
    std::string option() const { return "--machine=" + dir_; }
    std::string drive() const { return dir_ + "/C"; }

    // Runs the program on this machine.
    RunResult run(const std::vector<std::string>& dos_args, const std::vector<std::string>& env = {},
                  long file_size_limit = -1, int time_limit_seconds = RUN_TIME_LIMIT_SECONDS) const;

    // Runs VRATETST on this machine.
    RunResult run_vratetst(const std::vector<std::string>& dos_args) const;

    std::string autoexec() const;                    // bytes of C:\AUTOEXEC.BAT ("" if absent)
    void set_autoexec(const std::string& bytes) const;
    bool autoexec_exists() const;
    std::string chip_file() const;                   // text of DIR/chip
    pc::RegisterImage chip() const;                  // DIR/chip parsed (a failure fails the test)
    // The refresh register word: register 0x52 and, above it, register `high`.
    uint16_t refresh_word(uint8_t high = 0x41) const;
    std::vector<std::string> drive_files() const;    // names in the drive's root, sorted
    std::vector<std::string> machine_files() const;  // names in the machine directory, sorted

private:
    std::string dir_;
};
