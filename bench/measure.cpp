// Runs a program a number of times, each run with standard input from a
// file and standard output to a file (truncated for each run), and prints
// the totals of the runs: wall, user and system time in seconds, and the
// largest peak resident memory of one run in KiB.
//
// Usage: measure RUNS INPUT OUTPUT PROGRAM [ARGUMENT...]
// Prints: wall=S user=S sys=S maxrss_kib=K
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

double seconds(const timeval &t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 5) {
        std::fputs("usage: measure RUNS INPUT OUTPUT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    long runs = std::strtol(argv[1], nullptr, 10);
    const char *input = argv[2];
    const char *output = argv[3];
    char **command = argv + 4;

    double user = 0;
    double system = 0;
    long peak = 0;
    double start = now();
    for (long i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output,
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        int error = posix_spawn(&child, command[0], &actions, nullptr, command, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            std::fprintf(stderr, "measure: cannot start %s\n", command[0]);
            return 1;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "measure: %s did not end normally\n", command[0]);
            return 1;
        }
        user += seconds(usage.ru_utime);
        system += seconds(usage.ru_stime);
        if (usage.ru_maxrss > peak) {
            peak = usage.ru_maxrss;
        }
    }
    double wall = now() - start;
    std::printf("wall=%.6f user=%.6f sys=%.6f maxrss_kib=%ld\n", wall, user, system, peak);
    return 0;
}
