// Runs a program with standard input from a file and standard output to a
// file (truncated for each run), and prints what the run cost.
//
//   measure RUNS INPUT OUTPUT PROGRAM [ARGUMENT...]
//       runs the program RUNS times one after the other and prints the
//       totals: "wall=S user=S sys=S" in seconds.
//   measure --peak INPUT OUTPUT PROGRAM [ARGUMENT...]
//       runs it once and prints "peak_kib=K", the largest resident memory
//       of the run, read from the system just before the process ends.
//
// The peak is not taken from the resource usage of the child: the system
// adds the memory of the process before exec to it, and keeps its counters
// only roughly, by a few hundred KiB, which is the size of what is measured.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Run {
    const char* input;
    const char* output;
    char** command;
};

[[noreturn]] void startChild(const Run& run, bool traced) {
    int in = open(run.input, O_RDONLY);
    int out = open(run.output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) {
        _exit(126);
    }
    close(in);
    close(out);
    if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) < 0) {
        _exit(126);
    }
    execv(run.command[0], run.command);
    _exit(127);
}

bool endedNormally(int status, const char* program) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    std::fprintf(stderr, "measure: %s did not end normally\n", program);
    return false;
}

// The high-water mark of the process's resident memory, in KiB, or -1.
long residentPeak(pid_t process) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(process));
    FILE* status = std::fopen(path, "r");
    if (status == nullptr) {
        return -1;
    }
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            peak = std::strtol(line + 6, nullptr, 10);
        }
    }
    std::fclose(status);
    return peak;
}

int measureTimes(long runs, const Run& run) {
    double user = 0;
    double system = 0;
    double start = now();
    for (long i = 0; i < runs; ++i) {
        // A plain fork: the child's exec then costs what any program's does.
        pid_t child = fork();
        if (child == 0) {
            startChild(run, false);
        }
        if (child < 0) {
            std::perror("measure: fork");
            return 1;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) < 0 || !endedNormally(status, run.command[0])) {
            return 1;
        }
        user += seconds(usage.ru_utime);
        system += seconds(usage.ru_stime);
    }
    double wall = now() - start;
    std::printf("wall=%.6f user=%.6f sys=%.6f\n", wall, user, system);
    return 0;
}

// The child stops after its exec and again as it exits, while its memory is
// still there to be read. Nothing else of the run is traced.
int measurePeak(const Run& run) {
    pid_t child = fork();
    if (child == 0) {
        startChild(run, true);
    }
    if (child < 0) {
        std::perror("measure: fork");
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFSTOPPED(status)) {
        std::fprintf(stderr, "measure: %s did not start\n", run.command[0]);
        return 1;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    long peak = -1;
    for (;;) {
        if (waitpid(child, &status, 0) < 0) {
            std::perror("measure: waitpid");
            return 1;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            break;
        }
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = residentPeak(child);
        } else {
            signal = WSTOPSIG(status); // passed on as it came
        }
        ptrace(PTRACE_CONT, child, nullptr, signal);
    }
    if (!endedNormally(status, run.command[0]) || peak < 0) {
        return 1;
    }
    std::printf("peak_kib=%ld\n", peak);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--peak") == 0) {
        return measurePeak({argv[2], argv[3], argv + 4});
    }
    if (argc >= 5) {
        long runs = std::strtol(argv[1], nullptr, 10);
        return measureTimes(runs, {argv[2], argv[3], argv + 4});
    }
    std::fputs("usage: measure RUNS INPUT OUTPUT PROGRAM [ARGUMENT...]\n"
               "       measure --peak INPUT OUTPUT PROGRAM [ARGUMENT...]\n",
               stderr);
    return 2;
}
