// The POSIX backend's command at the closing pause, run in this process with
// the real backend and its allocator: while the program waits for the
// command it ignores SIGINT and SIGQUIT, and afterwards every signal's
// disposition and the signal mask are as they were before, whether the
// command ran or the interpreter could not be started at all. posix_spawn
// is wrapped (ld --wrap) so that each case sees the call that the backend
// made, what SIGINT and SIGQUIT were at that moment, and how it ended.
#include "platform/platform.h"
#include "tests/support/case_names.h"
#include "tests/support/process_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// The backend's call of posix_spawn comes here, and this calls the real one.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" int __real_posix_spawn(pid_t* child, const char* path,
                                  const posix_spawn_file_actions_t* actions,
                                  const posix_spawnattr_t* attributes, char* const argv[],
                                  char* const envp[]);
extern "C" int __wrap_posix_spawn(pid_t* child, const char* path,
                                  const posix_spawn_file_actions_t* actions,
                                  const posix_spawnattr_t* attributes, char* const argv[],
                                  char* const envp[]);
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

bool isIgnored(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// What the backend's one call of posix_spawn met.
struct SpawnSeen {
    int calls = 0;
    std::string path;
    bool interruptAndQuitIgnored = false;
    int result = 0;
};

SpawnSeen seen;

} // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" int __wrap_posix_spawn(pid_t* child, const char* path,
                                  const posix_spawn_file_actions_t* actions,
                                  const posix_spawnattr_t* attributes, char* const argv[],
                                  char* const envp[]) {
    ++seen.calls;
    seen.path = path;
    seen.interruptAndQuitIgnored = isIgnored(SIGINT) && isIgnored(SIGQUIT);
    seen.result = __real_posix_spawn(child, path, actions, attributes, argv, envp);
    return seen.result;
}

namespace {

// Every signal's disposition, one text each, and the signal mask.
struct Dispositions {
    std::vector<std::string> signals; // index: the signal's number
    std::string mask;
};

std::string membersOf(const sigset_t& set) {
    std::string members;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&set, signal) == 1) {
            if (!members.empty()) {
                members += ',';
            }
            members += std::to_string(signal);
        }
    }
    return "{" + members + "}";
}

std::string dispositionOf(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) {
        return "not to be asked";
    }
    std::ostringstream text;
    text << std::hex;
    if (current.sa_handler == SIG_DFL) {
        text << "default";
    } else if (current.sa_handler == SIG_IGN) {
        text << "ignored";
    } else {
        text << "handler 0x" << reinterpret_cast<std::uintptr_t>(current.sa_handler);
    }
    text << ", flags 0x" << current.sa_flags << ", mask " << membersOf(current.sa_mask);
    return text.str();
}

Dispositions currentDispositions() {
    Dispositions now;
    now.signals.emplace_back(); // no signal 0
    for (int signal = 1; signal < NSIG; ++signal) {
        now.signals.push_back(dispositionOf(signal));
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    now.mask = membersOf(blocked);
    return now;
}

testing::AssertionResult sameDispositions(const char* afterExpression, const char* beforeExpression,
                                          const Dispositions& after, const Dispositions& before) {
    std::ostringstream differences;
    for (std::size_t signal = 1; signal < before.signals.size(); ++signal) {
        if (after.signals[signal] != before.signals[signal]) {
            differences << "\n  signal " << signal << " (" << strsignal(static_cast<int>(signal))
                        << "): " << after.signals[signal] << ", before: " << before.signals[signal];
        }
    }
    if (after.mask != before.mask) {
        differences << "\n  signal mask: " << after.mask << ", before: " << before.mask;
    }
    if (differences.str().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << afterExpression << " differ from " << beforeExpression << ":" << differences.str();
}

void onInterrupt(int /*signal*/) {}
void onQuit(int /*signal*/) {}

void setHandler(int signal, void (*handler)(int), int flags, int masked) {
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    wanted.sa_flags = flags;
    sigemptyset(&wanted.sa_mask);
    if (masked != 0) {
        sigaddset(&wanted.sa_mask, masked);
    }
    sigaction(signal, &wanted, nullptr);
}

// How SIGINT and SIGQUIT are set when the pause runs its command.
struct StartCase {
    const char* name;
    friend void PrintTo(const StartCase& test, std::ostream* out) { *out << test.name; }
    bool ownHandlers; // false: at their default actions
};

// The interpreter that COMSPEC names, and what its start gives.
struct CommandCase {
    const char* name;
    friend void PrintTo(const CommandCase& test, std::ostream* out) { *out << test.name; }
    const char* interpreter; // the executable file's text
    bool starts;             // whether posix_spawn starts it
    int32_t status;          // what runCommandInterpreter returns
};

class CommandSignals : public testing::TestWithParam<std::tuple<CommandCase, StartCase>> {
  protected:
    void SetUp() override {
        if (const char* comspec = std::getenv("COMSPEC"); comspec != nullptr) {
            comspec_ = comspec;
        }
        sigaction(SIGINT, nullptr, &interrupt_);
        sigaction(SIGQUIT, nullptr, &quit_);
        seen = {};
    }
    void TearDown() override {
        if (comspec_) {
            setenv("COMSPEC", comspec_->c_str(), 1);
        } else {
            unsetenv("COMSPEC");
        }
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }

  private:
    std::optional<std::string> comspec_;
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
};

TEST_P(CommandSignals, AreAsTheyWereAfterTheCommand) {
    const auto& [command, start] = GetParam();
    process_runner::TemporaryDirectory directory;
    const std::string interpreter =
        directory.writeFile("interpreter", command.interpreter, true).string();
    setenv("COMSPEC", interpreter.c_str(), 1);
    if (start.ownHandlers) {
        setHandler(SIGINT, onInterrupt, SA_RESTART, SIGUSR1);
        setHandler(SIGQUIT, onQuit, 0, 0);
    } else {
        setHandler(SIGINT, SIG_DFL, 0, 0);
        setHandler(SIGQUIT, SIG_DFL, 0, 0);
    }
    const Dispositions before = currentDispositions();

    const std::string text = "echo hi";
    const int32_t status =
        platform::runCommandInterpreter(text.data(), static_cast<int32_t>(text.size()));
    const Dispositions after = currentDispositions();

    // The way the case is about was taken: the interpreter's start was
    // asked for while SIGINT and SIGQUIT were ignored, and ended as the
    // case says.
    ASSERT_EQ(seen.calls, 1) << "posix_spawn was not called once";
    EXPECT_EQ(seen.path, interpreter);
    EXPECT_TRUE(seen.interruptAndQuitIgnored)
        << "SIGINT and SIGQUIT were not both ignored while the interpreter was started";
    if (!command.starts && seen.result == 0) {
        GTEST_SKIP() << "posix_spawn here reports no failure for a file that cannot be executed "
                        "(qemu-user starts the child as fork does, and the failed exec shows "
                        "only in the child's exit status), so this way cannot be taken here";
    }
    EXPECT_EQ(seen.result == 0, command.starts) << "posix_spawn gave " << seen.result;
    EXPECT_EQ(status, command.status);

    EXPECT_PRED_FORMAT2(sameDispositions, after, before);
}

const CommandCase commandCases[] = {
    {"CommandRuns", "#!/bin/sh\nexit 3\n", true, 3},
    // Executable, and no program: execve fails with ENOEXEC, and so does
    // posix_spawn, after the dispositions have changed.
    {"InterpreterCannotBeExecuted", "no program, and no #! line\n", false, -1},
};

const StartCase startCases[] = {
    {"AtTheirDefaults", false},
    {"WithHandlersOfTheirOwn", true},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandSignals,
                         testing::Combine(testing::ValuesIn(commandCases),
                                          testing::ValuesIn(startCases)),
                         testing_support::byName);

} // namespace
