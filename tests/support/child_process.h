// A program started as a child process for the tests: the command that
// starts it, how it ended, and what the test may watch of it while it runs.
// The redirected runs (redirected_run.h) and the terminal sessions
// (terminal_session.h) start their children here.
//
// The first start ignores SIGPIPE in the calling process, so that feeding a
// pipe whose child has gone fails instead of killing the test. Every child
// starts with all signals at their default action and none blocked.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace process_runner {

using Environment = std::map<std::string, std::string>;

// The few variables of this process that a child needs to start at all
// (PATH, HOME, TMPDIR, and those a launcher such as wine reads: DISPLAY,
// XDG_RUNTIME_DIR, WINE*). Nothing else is passed on, COMSPEC included.
Environment inheritedEnvironment();

struct Command {
    std::vector<std::string> argv; // argv[0] is looked up in PATH unless it has a '/'
    Environment environment;       // the child's whole environment
    // Empty: a fresh temporary directory for this run, removed afterwards.
    std::filesystem::path workingDirectory;
    std::chrono::milliseconds timeout{10000};
    // SIGHUP ignored in the child, as `nohup` or `trap '' HUP` leave it: a
    // terminal that hangs up then ends no read of it by a signal.
    bool hangUpIgnored = false;
    // RLIMIT_FSIZE in the child, as a shell's ulimit -f leaves it (SIGXFSZ
    // at its default action, like every signal): a write past the limit
    // fails with EFBIG in a program that ignores the signal, and kills one
    // that does not. Pipes and devices are not limited.
    std::optional<std::uintmax_t> fileSizeLimit;
};

// Where the child's standard error goes: a pipe that the test collects, or
// nowhere (descriptor 2 closed).
enum class ErrorTo { Pipe, Closed };

struct Outcome {
    std::string out; // standard output (empty unless collected)
    std::string err; // standard error (empty unless collected)
    bool exited = false;
    int exitCode = -1; // when exited
    int signal = 0;    // the terminating signal, when not exited
    bool timedOut = false;
    long peakResidentKilobytes = 0; // the child's ru_maxrss, when a run waited for it

    // "exit code 1", "killed by signal 2 (Interrupt)", "timed out", for messages.
    std::string describe() const;
};

using Clock = std::chrono::steady_clock;

// The milliseconds until the deadline, 0 once it has passed.
int millisecondsLeft(Clock::time_point deadline);

// Everything the child needs, prepared before the fork so that the child
// only makes system calls. Throws std::runtime_error when the command names
// no program.
class Launch {
  public:
    Launch(const Command& command, const std::filesystem::path& workingDirectory);

    // Forks and starts the child with the sources (-1 for a closed stream)
    // as its descriptors 0, 1 and 2: in a process group of its own, or with
    // ownTerminal in a session of its own whose controlling terminal is its
    // descriptor 0. Its pid; throws std::runtime_error when it could not be
    // started.
    int start(const int (&sources)[3], bool ownTerminal) const;

  private:
    std::string program_;
    std::vector<std::string> argumentStorage_;
    std::vector<std::string> environmentStorage_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
    std::string directory_;
    bool hangUpIgnored_;
    std::optional<std::uintmax_t> fileSizeLimit_;

    [[noreturn]] void becomeChild(const int (&sources)[3], bool ownTerminal, int report) const;
};

// Ignores SIGPIPE in this process, once.
void ignoreBrokenPipes();

// How the child ended, from its wait status, into the outcome.
void decodeStatus(int status, Outcome& outcome);

// Reaps the child if it has ended (or waits for it, without WNOHANG), with
// its peak memory; false while it runs.
bool reapChild(int child, int options, Outcome& outcome);

// Kills the child and its process group.
void killGroup(int child);

// The text of /proc/<pid>/<name>, or nullopt when it cannot be read.
std::optional<std::string> processFile(int pid, const char* name);

// The process's state as /proc/<pid>/stat gives it: 'S' asleep, 'T'
// stopped, 'R' running; 0 when it cannot be told.
char processState(int pid);

// One count of /proc/<pid>/io ("rchar", "syscr", ...), or nullopt when it
// cannot be told.
std::optional<std::uint64_t> processCount(int pid, const char* name);

} // namespace process_runner
