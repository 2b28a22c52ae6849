// A program started as a child process for the tests. See child_process.h.
#include "tests/support/child_process.h"

#include "tests/support/descriptors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace process_runner {

namespace {

// Starts a program as a child process, then watches, reaps and kills it by its pid. A Launch finds
// the program and builds argv and envp before the fork. start() forks, becomeChild() sets up
// descriptors, signals, limits, process group and directory before execve, and a close-on-exec
// pipe brings back errno if a step fails; end of file there counts as started. The caller then
// uses reapChild() until it returns true and must remember that it did, since the pid may be
// reused afterwards.
std::string findInPath(const std::string& name, const Environment& environment) {
    // Made absolute here because the child changes its directory before execve, which would
    // otherwise resolve a path such as ./tool from there.
    if (name.find('/') != std::string::npos) {
        return std::filesystem::absolute(name).string();
    }
    std::string path;
    if (auto it = environment.find("PATH"); it != environment.end()) {
        path = it->second;
    } else if (const char* own = std::getenv("PATH"); own != nullptr) {
        path = own;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(':', start);
        // In "/usr/bin:/bin" the first end is 8 and the next start 9; for the last entry end is
        // npos, and substr cuts the length to what is left.
        std::string candidate = path.substr(start, end - start);
        if (!candidate.empty()) {
            candidate.append("/").append(name);
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (end == std::string::npos) {
            return name; // execve reports it
        }
        start = end + 1;
    }
}

// In the child: sends errno back through the report pipe and ends.
[[noreturn]] void bail(int report) {
    // Saved before write can change it. _exit then skips the exit handlers and stdio buffers
    // copied from the test process.
    int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

} // namespace

Environment inheritedEnvironment() {
    Environment environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string name(text.substr(0, equals));
        bool wanted = name == "PATH" || name == "HOME" || name == "TMPDIR" || name == "DISPLAY" ||
                      name == "XDG_RUNTIME_DIR" || name.rfind("WINE", 0) == 0;
        if (wanted) {
            environment[name] = std::string(text.substr(equals + 1));
        }
    }
    if (environment.find("PATH") == environment.end()) {
        environment["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    }
    return environment;
}

std::string Outcome::describe() const {
    // Asked first: a child killed at the deadline also has signal 9 set, which would hide the
    // reason.
    if (timedOut) {
        return "timed out";
    }
    if (exited) {
        return "exit code " + std::to_string(exitCode);
    }
    if (signal != 0) {
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "not ended";
}

int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Not below 0, since poll takes a negative timeout as no limit.
    return static_cast<int>(std::max<long long>(0, left.count()));
}

Launch::Launch(const Command& command, const std::filesystem::path& workingDirectory)
    : argumentStorage_(command.argv), directory_(workingDirectory.string()),
      hangUpIgnored_(command.hangUpIgnored), fileSizeLimit_(command.fileSizeLimit) {
    if (argumentStorage_.empty()) {
        throw std::runtime_error("no program to run");
    }
    program_ = findInPath(argumentStorage_[0], command.environment);
    for (const auto& [name, value] : command.environment) {
        environmentStorage_.emplace_back(name).append("=").append(value);
    }
    // Pointers are taken only once the storage is complete: a growing vector could move the
    // strings, and short ones hold their characters inside the object.
    for (auto& argument : argumentStorage_) {
        argv_.push_back(argument.data());
    }
    argv_.push_back(nullptr);
    for (auto& entry : environmentStorage_) {
        envp_.push_back(entry.data());
    }
    envp_.push_back(nullptr);
}

// In the child: moves the sources (-1 for a closed stream) onto 0, 1 and 2,
// resets the signals, and executes the program. A failure is sent back
// through the report pipe as errno.
void Launch::becomeChild(const int (&sources)[3], bool ownTerminal, int report) const {
    // Out of the way of 0 to 2 first: the test process may itself run with
    // a standard descriptor closed, so a source can be any number.
    int moved[3];
    for (int i = 0; i < 3; ++i) {
        // With sources {1, 0, -1}, a direct dup2(1, 0) would overwrite the 0 still needed for 1;
        // copies numbered from 10 up avoid that.
        moved[i] = sources[i] < 0 ? -1 : ::fcntl(sources[i], F_DUPFD_CLOEXEC, 10);
        if (sources[i] >= 0 && moved[i] < 0) {
            bail(report);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (moved[i] < 0) {
            ::close(i);
        } else if (::dup2(moved[i], i) < 0) {
            bail(report);
        }
    }
#ifdef CLOSE_RANGE_CLOEXEC
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif

    // Ignored signals stay ignored across execve, so without this the program would inherit the
    // ignored SIGPIPE that start() sets.
    for (int signal = 1; signal < NSIG; ++signal) {
        std::signal(signal, SIG_DFL);
    }
    if (hangUpIgnored_) {
        std::signal(SIGHUP, SIG_IGN);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (fileSizeLimit_) {
        const auto size = static_cast<rlim_t>(*fileSizeLimit_);
        const rlimit limit{size, size};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            bail(report);
        }
    }

    if (ownTerminal) {
        // A session of its own with the terminal on 0 as its controlling
        // terminal, so that Ctrl-C reaches it.
        if (::setsid() < 0 || ::ioctl(0, TIOCSCTTY, 0) < 0) {
            bail(report);
        }
    } else {
        ::setpgid(0, 0);
    }
    if (::chdir(directory_.c_str()) != 0) {
        bail(report);
    }
    ::execve(program_.c_str(), argv_.data(), envp_.data());
    bail(report);
}

int Launch::start(const int (&sources)[3], bool ownTerminal) const {
    ignoreBrokenPipes();
    Pipe report = makePipe();
    pid_t child = ::fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        becomeChild(sources, ownTerminal, report.write.get());
    }
    // Left out for a terminal child: setsid makes the group itself, and fails for a process that
    // already leads one.
    if (!ownTerminal) {
        ::setpgid(child, child); // also here, so a kill cannot come too early
    }
    // The parent's own writing end would keep the read below from ever seeing end of file.
    report.write.reset();
    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(report.read.get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    // The child is on its way to _exit, so it is reaped here; errno is set after waitpid, for
    // fail() to report.
    if (n == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        ::waitpid(child, &status, 0);
        errno = error;
        fail("cannot start " + program_);
    }
    return child;
}

void ignoreBrokenPipes() {
    static const bool done = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

void decodeStatus(int status, Outcome& outcome) {
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
}

bool reapChild(int child, int options, Outcome& outcome) {
    int status = 0;
    rusage usage{};
    // wait4 gives 0 while the child runs under WNOHANG and -1 on an error, such as a child already
    // reaped; both return false with the outcome untouched.
    if (::wait4(child, &status, options, &usage) != child) {
        return false;
    }
    decodeStatus(status, outcome);
    outcome.peakResidentKilobytes = usage.ru_maxrss;
    return true;
}

// Does not reap: the caller follows with reapChild(), or a zombie stays.
void killGroup(int child) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
}

std::optional<std::string> processFile(int pid, const char* name) {
    std::ifstream stream("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

char processState(int pid) {
    std::string status = processFile(pid, "stat").value_or("");
    // The last ')' counts, as the name may hold some: in "12 (a) b) S" it is at 8 and the state at
    // 10.
    std::size_t name = status.rfind(')'); // the state follows the name in parentheses
    return name != std::string::npos && name + 2 < status.size() ? status[name + 2] : '\0';
}

std::optional<std::uint64_t> processCount(int pid, const char* name) {
    std::string counts = processFile(pid, "io").value_or("");
    const std::string label = std::string(name) + ":";
    for (std::size_t at = counts.find(label); at != std::string::npos;
         at = counts.find(label, at + 1)) {
        // Only a match at the start of a line counts: "write_bytes:" also occurs inside
        // "cancelled_write_bytes:".
        if (at == 0 || counts[at - 1] == '\n') {
            return std::strtoull(counts.c_str() + at + label.size(), nullptr, 10);
        }
    }
    return std::nullopt;
}

} // namespace process_runner
