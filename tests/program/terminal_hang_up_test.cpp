// The built program at a pseudo-terminal that hangs up while the user is
// still typing the reply at the pause, with SIGHUP ignored as under nohup:
// the program reads on and ends normally, but a line that the user never
// ended runs nothing, however much of it the program has already read.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalMode;
using process_runner::TerminalSession;
using process_runner::terminal_modes::canonical;
using process_runner::terminal_modes::keysAsTheyCome;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

// Longer than the 128 bytes that the pause reads: its rest is read and
// dropped, and the line has not ended when the terminal hangs up.
const std::string longReply = "echo " + std::string(145, 'x');

struct HangUpCase {
    const char* name;
    friend void PrintTo(const HangUpCase& test, std::ostream* out) { *out << test.name; }
    TerminalMode mode;
    std::string typed; // the reply's keys; no Enter
};

class PosixTerminalHangUp : public testing::TestWithParam<HangUpCase> {};

TEST_P(PosixTerminalHangUp, RunsNothingOfTheLineNotEnded) {
    const HangUpCase& test = GetParam();
    if (isNodeJsForm()) {
        GTEST_SKIP() << "Node.js sets every signal to its default action when it starts, so "
                        "SIGHUP ignored as under nohup ends it; nor could it tell a hang-up "
                        "from the end-of-input key, with no poll(2)";
    }
    RecorderSetUp setUp;
    setUp.command.hangUpIgnored = true;

    TerminalSession session(setUp.command, process_runner::ErrorTo::Pipe, test.mode);
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type("3\r25\r");
    ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
        << testing_support::escaped(session.output());
    session.type(test.typed);
    ASSERT_TRUE(session.waitUntilTypedKeysRead());
    session.hangUp();
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    // The end of the run's line end goes to a terminal that has hung up.
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out,
                        afterBanner({Q1, Q2, "Burcunuz Koc.", std::string(pauseMessage)}) + "\r\n");
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_PRED_FORMAT3(ranCommand, setUp.directory, setUp.recorder, std::nullopt);
}

const HangUpCase hangUpCases[] = {
    // Ctrl-D hands the typed text over; the program has read all of it.
    {"LongReplyHandedOverByCtrlD", canonical, longReply + "\x04"},
    {"LongReplyKeysAsTheyCome", keysAsTheyCome, longReply},
    {"ShortReplyHandedOverByCtrlD", canonical, "echo typed\x04"},
    {"ShortReplyKeysAsTheyCome", keysAsTheyCome, "echo typed"},
};

INSTANTIATE_TEST_SUITE_P(PosixReplies, PosixTerminalHangUp, testing::ValuesIn(hangUpCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
