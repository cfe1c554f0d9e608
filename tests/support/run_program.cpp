/*
 * Runs the program under test as a child process and collects its exit status and output.
 * StartedRun forks and execs a command with standard input on /dev/null and output going to
 * unlinked temporary files. A test can poll those files while the child runs and read them whole
 * once finish has reaped or killed it. run_command and run_vrateset wrap this into one blocking
 * run. TempMachine gives each test its own machine directory, passes it with --machine, and reads
 * back the files left there.
 */
#include "tests/support/run_program.h"

#include "host/register_file.h"
#include "tests/support/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

// Reads from the descriptor's current offset until end of file, so callers rewind first; a read
// error ends the text early without notice.
std::string slurp_fd(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

}  // namespace

// True only when VRATESET_PROGRAM is exactly "com"; if it is unset or holds anything else, the
// native program is used.
bool testing_the_dos_program()
{
    const char* program = std::getenv("VRATESET_PROGRAM");
    return program != nullptr && std::string(program) == "com";
}

RunResult run_vrateset(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       long file_size_limit, int time_limit_seconds)
{
    return run_command(vrateset_command(args), env, file_size_limit, time_limit_seconds);
}

StartedRun::StartedRun(const std::vector<std::string>& command, const std::vector<std::string>& env,
                       long file_size_limit)
{
    char out_name[] = "/tmp/vrateset-out-XXXXXX";
    char err_name[] = "/tmp/vrateset-err-XXXXXX";
    out_fd_ = mkstemp(out_name);
    err_fd_ = mkstemp(err_name);
    int in_fd = open("/dev/null", O_RDONLY);
    if (out_fd_ < 0 || err_fd_ < 0 || in_fd < 0)
        throw std::runtime_error("cannot make capture files");
    // Unlinked at once, so the files live on only through the open descriptors and nothing stays
    // behind in /tmp.
    unlink(out_name);
    unlink(err_name);

    // argv points into these copies, which stay alive until execve; the caller's strings are const
    // and cannot be used.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // The given entries replace inherited ones of the same name. Without a display named
    // here the program runs headless, whatever display the test itself has.
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    // The first entry with a given name wins: the caller's entries, then the defaults, then the
    // inherited ones. With env {"DISPLAY=:1"}, neither the empty DISPLAY nor the test's own
    // DISPLAY is added.
    std::vector<std::string> environment = env;
    auto add_unless_named = [&](const std::string& entry) {
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& x) { return name_of(x) == name_of(entry); }))
            environment.push_back(entry);
    };
    add_unless_named("DISPLAY=");
    add_unless_named("WAYLAND_DISPLAY=");
    // In the sanitizer build: what the window system's libraries keep for the process's life.
    add_unless_named("LSAN_OPTIONS=print_suppressions=0:suppressions=" LEAK_SUPPRESSIONS);
    for (char** e = environ; *e != nullptr; ++e)
        add_unless_named(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // never outlive the test that started it
        dup2(in_fd, STDIN_FILENO);
        dup2(out_fd_, STDOUT_FILENO);
        dup2(err_fd_, STDERR_FILENO);
        // A negative limit means none. Past the limit, writes raise SIGXFSZ, which ends the child
        // unless it ignores that signal.
        if (file_size_limit >= 0) {
            rlimit limit{static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // argv[0] is run as given, with no PATH search; if it cannot start, the child exits with
        // 127, and finish reports that as the exit code.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in_fd);
}

StartedRun::~StartedRun()
{
    // A child that is still running is killed within a poll or two, since finish(0) has its
    // deadline already passed.
    if (pid_ > 0)
        finish(0);
    close(out_fd_);
    close(err_fd_);
}

std::string StartedRun::err_so_far() const
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    // Reads with pread from offset 0. The offset shared with the child sits where its last write
    // ended, so read would find nothing, and moving the offset would make the child's next write
    // overwrite earlier text.
    for (off_t at = 0; (got = pread(err_fd_, buffer, sizeof buffer, at)) > 0; at += got)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

bool StartedRun::wait_for_err(const std::string& text, int seconds) const
{
    // Scans the whole standard error on every 10 ms poll, so text split across several writes is
    // still found.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (err_so_far().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool StartedRun::ended()
{
    // Reaps without blocking. The pid is negated, not cleared, so later calls see that the child
    // is gone while status_ keeps its status.
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_)
        pid_ = -pid_;
    return pid_ <= 0;
}

RunResult StartedRun::finish(int seconds)
{
    RunResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Polls every 2 ms. At the deadline the child is killed and reaped, so its status shows a
    // signal and exit_code becomes -1.
    while (!ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -pid_;
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.exit_code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    // Rewinds both files, which the child's writes left at their ends.
    lseek(out_fd_, 0, SEEK_SET);
    lseek(err_fd_, 0, SEEK_SET);
    result.out = slurp_fd(out_fd_);
    result.err = slurp_fd(err_fd_);
    return result;
}

RunResult run_command(const std::vector<std::string>& command, const std::vector<std::string>& env,
                      long file_size_limit, int time_limit_seconds)
{
    // The temporary is destroyed after finish has reaped the child, so its destructor only closes
    // the files.
    return StartedRun(command, env, file_size_limit).finish(time_limit_seconds);
}

std::vector<std::string> vrateset_command(const std::vector<std::string>& args)
{
    std::vector<std::string> words = {VRATESET_BINARY};
    if (testing_the_dos_program())
        words.push_back("--com");
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

std::vector<std::string> vratetst_command(const std::vector<std::string>& args)
{
    std::vector<std::string> words;
    if (testing_the_dos_program())
        words = {VRATESET_BINARY, "--com=" + std::string(VRATETST_COM)};
    else
        words = {VRATETST_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

pid_t start_vrateset(const std::vector<std::string>& args)
{
    std::vector<std::string> words = {VRATESET_BINARY};
    if (testing_the_dos_program())
        words.push_back("--com");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // Nothing is captured and nothing here waits: the caller gets the pid, or -1 if fork failed.
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Set in the child only, so it runs headless while the test's own environment stays as it
        // was.
        setenv("DISPLAY", "", 1);
        setenv("WAYLAND_DISPLAY", "", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

TempMachine::TempMachine(const std::string& chip)
{
    char name[] = "/tmp/vrateset-machine-XXXXXX";
    if (mkdtemp(name) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = name;
    // Set the machine up now, so every test starts from an existing machine.
    std::vector<std::string> args = {option()};
    if (!chip.empty())
        args.push_back("--chip=" + chip);
    args.push_back("/?");
    // The result is discarded; only the files this run leaves in the machine directory matter.
    run_vrateset(args);
}

TempMachine::~TempMachine()
{
    remove_tree(dir_);
}

RunResult TempMachine::run(const std::vector<std::string>& dos_args, const std::vector<std::string>& env,
                           long file_size_limit, int time_limit_seconds) const
{
    std::vector<std::string> args = {option()};
    args.insert(args.end(), dos_args.begin(), dos_args.end());
    return run_vrateset(args, env, file_size_limit, time_limit_seconds);
}

RunResult TempMachine::run_vratetst(const std::vector<std::string>& dos_args) const
{
    std::vector<std::string> args = {option()};
    args.insert(args.end(), dos_args.begin(), dos_args.end());
    return run_command(vratetst_command(args));
}

std::string TempMachine::autoexec() const
{
    return read_text_file(drive() + "/AUTOEXEC.BAT");
}

void TempMachine::set_autoexec(const std::string& bytes) const
{
    write_text_file(drive() + "/AUTOEXEC.BAT", bytes);
}

bool TempMachine::autoexec_exists() const
{
    struct stat st;
    return stat((drive() + "/AUTOEXEC.BAT").c_str(), &st) == 0;
}

std::string TempMachine::chip_file() const
{
    return read_text_file(dir_ + "/chip");
}

pc::RegisterImage TempMachine::chip() const
{
    pc::RegisterImage image{};
    std::string error;
    // A parse failure marks the test as failed without stopping it, and the image returned is
    // whatever the parser left, starting from all zeros.
    EXPECT_TRUE(host::parse_register_file(chip_file(), image, error)) << error;
    return image;
}

uint16_t TempMachine::refresh_word(uint8_t high) const
{
    pc::RegisterImage r = chip();
    // Example: register 0x52 holding 0x5c and register 0x41 holding 0x3a give 0x3a5c.
    return uint16_t(r[0x52] | (r[high] << 8));
}

namespace {

std::vector<std::string> folder_names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    // Sorted because readdir returns names in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> TempMachine::drive_files() const
{
    return folder_names(drive());
}

std::vector<std::string> TempMachine::machine_files() const
{
    return folder_names(dir_);
}
