// Whole-process time of a command: runs it N times and prints the median and quartiles of
// the wall-clock time from spawn to exit.
//   process_time N COMMAND [ARGS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Spawns the command N times, one after another, with its standard streams on /dev/null. Each run
// is timed on a steady clock from just before the spawn until waitpid returns. The sorted times
// give the printed statistics, and a failed spawn or an abnormal exit stops everything with status
// 1.
extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: process_time N COMMAND [ARGS...]\n");
        return 64;
    }
    // atoi gives 0 for text that is not a number, so such an N is refused below.
    int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "process_time: N must be 1 or more\n");
        return 64;
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid;
        // posix_spawn takes argv[2] as a path without searching PATH; argv + 2 stays
        // null-terminated because argv[argc] is null.
        if (posix_spawn(&pid, argv[2], &quiet, nullptr, argv + 2, environ) != 0) {
            std::fprintf(stderr, "process_time: cannot run %s\n", argv[2]);
            return 1;
        }
        int status;
        waitpid(pid, &status, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status)) {
            std::fprintf(stderr, "process_time: %s did not exit normally\n", argv[2]);
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    // Statistics are picked by index without interpolation: with 4 runs, the median is ms[2], p25
    // is ms[1] and p75 is ms[3].
    std::printf("runs %d  median %.3f ms  p25 %.3f ms  p75 %.3f ms  min %.3f ms\n", runs, ms[ms.size() / 2],
                ms[ms.size() / 4], ms[ms.size() * 3 / 4], ms.front());
    return 0;
}
