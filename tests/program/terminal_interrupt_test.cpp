// The interrupt key (Ctrl-C) while the pause's command runs goes to the
// command alone: the program waits on for it and then ends as usual, with
// exit code 0, so that nothing of the command comes after the shell has
// gone on. Here the command catches the key in a child that it waits for,
// and writes "late" after it; the program runs from sh, which then reads
// one more line and shows it.
#include "tests/program/program_under_test.h"

#include <gtest/gtest.h>

#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

// The shell lives on after the key, as an interactive shell, which is not
// in the program's process group, would; what it starts gets the key's
// signal at its default action.
const std::string shellIgnoresKey = "trap : INT; ";

// The child notes the key and ends; its shell goes on after it.
const std::string command = "trap : INT; (trap 'echo got > got.txt; exit 0' INT; echo started; "
                            "while [ ! -e got.txt ]; do sleep 0.01; done); echo late";

TEST(PosixPauseInterrupt, GoesToTheCommandAndTheProgramEndsAfterIt) {
    process_runner::TemporaryDirectory directory;
    process_runner::Command program = programCommand();
    program.workingDirectory = directory.path();

    TerminalSession session(fromShell(program, shellIgnoresKey));
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type("3\r25\r");
    ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
        << testing_support::escaped(session.output());
    session.type(command + "\r");
    ASSERT_TRUE(session.waitFor("started\n")) << testing_support::escaped(session.output());
    session.type("\x03");
    ASSERT_TRUE(session.waitFor("late\n")) << testing_support::escaped(session.output());
    session.type("typed after\r");
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out,
                        completedRun({Q1, Q2}, "Koc", "started\nlate\n") + "next=[typed after]");
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_TRUE(directory.readFile("got.txt")) << "the command's child never got the key";
}

} // namespace
} // namespace program_tests
