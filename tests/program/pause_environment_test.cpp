// The closing pause's command as the system runs it: found without a PATH
// in the environment, and started with the signal dispositions that a shell
// gives a command, whatever the program set for itself.
#include "tests/program/program_under_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::Outcome;

// With no PATH the shell is looked for where the system's default path
// says, as the shell itself and execvp look.
TEST(PosixPauseEnvironment, WithNoVariablesAtAllTheCommandStillRuns) {
    Outcome outcome = process_runner::run(programCommand(process_runner::Environment{}),
                                          {Input::file("3\r\n25\r\necho ran\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith("ran\n"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

// The program ignores SIGPIPE and SIGXFSZ for itself; the command is
// started with both at their default action, as a shell starts a command.
TEST(PosixPauseEnvironment, TheCommandGetsTheDefaultActionOfPipeAndFileSizeSignals) {
    process_runner::TemporaryDirectory directory;
    process_runner::Command command = programCommand();
    command.workingDirectory = directory.path();

    Outcome outcome = process_runner::run(
        command,
        {Input::file("3\r\n25\r\ngrep SigIgn /proc/self/status > ignored.txt\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
    // "SigIgn:\t<hex mask>\n", bit N-1 for signal N.
    std::string line = directory.readFile("ignored.txt").value_or("");
    ASSERT_EQ(line.rfind("SigIgn:\t", 0), 0U) << testing_support::escaped(line);
    unsigned long long ignored = std::stoull(line.substr(8), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0U) << "SIGPIPE ignored: " << line;
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0U) << "SIGXFSZ ignored: " << line;
}

} // namespace
} // namespace program_tests
