// fork, set up the streams and the limit, exec; wait4 for the peak memory.
#include "tests/faults/limited_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fault_tests {

namespace {

// In the child only: async-signal-safe calls, then exec or _exit(127).
void placeStream(int descriptor, const std::optional<std::filesystem::path>& path, int flags) {
    if (!path) {
        close(descriptor);
        return;
    }
    int opened = open(path->c_str(), flags, 0644);
    if (opened < 0) {
        _exit(127);
    }
    // With input closed, opening the output returns 0, the lowest free descriptor: dup2 copies it
    // to 1, and close leaves 0 closed again. A file already on its own descriptor must stay open.
    if (opened != descriptor) {
        dup2(opened, descriptor);
        close(opened);
    }
}

void drain(int descriptor, std::string& into) {
    char block[4096];
    for (;;) {
        ssize_t n = read(descriptor, block, sizeof block);
        // Also ends the loop when the pipe is empty but still open, as runLimited makes it
        // non-blocking; a blocking read would hold up the timeout check.
        if (n <= 0) {
            return;
        }
        into.append(block, static_cast<std::size_t>(n));
    }
}

} // namespace

// Builds the argument and environment arrays before fork, as allocating in the child could hang on
// a lock that another thread held. The parent then drains the pipe and polls wait4 in turn until
// the child is reaped; a failed exec shows as exit code 127.
LimitedOutcome runLimited(const process_runner::Command& command, const LimitedStreams& streams,
                          std::chrono::milliseconds timeout) {
    std::vector<std::string> environment;
    for (const auto& [name, value] : command.environment) {
        environment.push_back(name + "=" + value);
    }
    std::vector<char*> argv;
    for (const std::string& argument : command.argv) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string workingDirectory = command.workingDirectory.string();

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // The child leads a process group of its own, so the kill below also reaches descendants
        // that stay in it.
        setpgid(0, 0);
        // Comes before the streams are opened, so their relative paths start from this directory.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            _exit(127);
        }
        dup2(errorPipe[1], STDERR_FILENO);
        placeStream(STDIN_FILENO, streams.input, O_RDONLY);
        placeStream(STDOUT_FILENO, streams.output, O_WRONLY | O_CREAT | O_TRUNC);
        if (streams.fileSizeLimit) {
            signal(SIGXFSZ, SIG_DFL);
            auto size = static_cast<rlim_t>(*streams.fileSizeLimit);
            rlimit limit{size, size};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Blocked and ignored signals stay so across exec, so the mask and SIGPIPE are reset here.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(errorPipe[1]);
    fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);

    LimitedOutcome outcome;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Emptied on every round, as a child that fills the pipe would block in its write and not
        // exit.
        drain(errorPipe[0], outcome.err);
        int status = 0;
        rusage usage{};
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            // Takes what the child wrote between the last drain and its exit.
            drain(errorPipe[0], outcome.err);
            close(errorPipe[0]);
            outcome.peakResidentKilobytes = usage.ru_maxrss;
            outcome.exited = WIFEXITED(status);
            outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
            outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return outcome;
        }
        if (done < 0 && errno != EINTR) {
            close(errorPipe[0]);
            throw std::runtime_error("wait4 failed");
        }
        if (std::chrono::steady_clock::now() > deadline && !outcome.timedOut) {
            // No return here: the loop goes on until wait4 reaps the killed child, and the flag
            // keeps the kill from being repeated.
            outcome.timedOut = true;
            kill(-child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace fault_tests
