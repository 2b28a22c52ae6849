// The built program at a pseudo-terminal, runs that fail: the report, and
// whether the end of the run writes its CR LF (only while the failing READ
// has not yet ended its line); and Ctrl-C, which ends the process at once.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

struct FailingCase {
    const char* name;
    friend void PrintTo(const FailingCase& test, std::ostream* out) { *out << test.name; }
    std::string typed; // after the month question waits
    std::string out;
    int number;
};

class PosixTerminalFailure : public testing::TestWithParam<FailingCase> {};

TEST_P(PosixTerminalFailure, ReportsAndEndsTheOpenLineOnlyIfTheReadLeftItOpen) {
    const FailingCase& test = GetParam();
    TerminalSession session(programCommand());
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type(test.typed);
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, test.out);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, test.number, "READ");
}

// The READ at the month question has written the CR LF after the question.
// "Still open": the end of the run adds one more CR LF. "Ended": the line
// end typed has ended the line, and nothing follows.
const std::string monthStillOpen = afterBanner({Q1}) + "\r\n" + "\r\n";
const std::string monthEnded = afterBanner({Q1}) + "\r\n";
const std::string blanks130(130, ' ');

INSTANTIATE_TEST_SUITE_P(
    PosixTyped, PosixTerminalFailure,
    testing::Values(
        FailingCase{"EndOfInputKeyAtMonth", "\x04", monthStillOpen, 6501},
        FailingCase{"EndOfInputKeyAtDay", "3\r\x04", afterBanner({Q1, Q2}) + "\r\n\r\n", 6501},
        FailingCase{"CtrlZThenEnter", "\x1a\r", monthStillOpen, 6501},
        FailingCase{"ValueEndedByBlank", "abc 5\r", monthStillOpen, 6101},
        FailingCase{"ValueEndedByComma", "abc,5\r", monthStillOpen, 6101},
        FailingCase{"ValueEndedByLineEnd", "abc\r", monthEnded, 6101},
        FailingCase{"OverflowEndedByLineEnd", "2147483648\r", monthEnded, 6100},
        FailingCase{"ZeroRepeatCount", "0*7\r", monthStillOpen, 6502},
        FailingCase{"Line131Characters", blanks130 + "3\r", monthStillOpen, 6407},
        FailingCase{"Line131CharactersNumberFirst", "3" + blanks130 + "\r", monthStillOpen, 6407},
        FailingCase{"Line200Characters", std::string(200, '7') + "\r", monthStillOpen, 6407}),
    testing_support::byName);

// Ctrl-C while a question waits: the default action of SIGINT ends the
// process. Nothing is written after the READ's CR LF: no report, no line
// end of the end of the run.
struct InterruptCase {
    const char* name;
    friend void PrintTo(const InterruptCase& test, std::ostream* out) { *out << test.name; }
    std::string typedBefore;
    std::string waitedFor;
    std::string out;
};

class PosixTerminalInterrupt : public testing::TestWithParam<InterruptCase> {};

TEST_P(PosixTerminalInterrupt, EndsByTheSignalWritingNothingMore) {
    const InterruptCase& test = GetParam();
    TerminalSession session(programCommand());
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type(test.typedBefore);
    ASSERT_TRUE(session.waitFor(test.waitedFor)) << testing_support::escaped(session.output());
    session.type("\x03");
    Outcome outcome = session.finish();

    EXPECT_FALSE(outcome.timedOut);
    EXPECT_FALSE(outcome.exited) << outcome.describe();
    EXPECT_EQ(outcome.signal, SIGINT) << outcome.describe();
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, test.out);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    PosixQuestions, PosixTerminalInterrupt,
    testing::Values(InterruptCase{"AtMonth", "", "", afterBanner({Q1}) + "\r\n"},
                    InterruptCase{"AtDay", "3\r", Q2 + "\r\n", afterBanner({Q1, Q2}) + "\r\n"},
                    // Waiting for the reply, before any command runs.
                    InterruptCase{
                        "AtPause", "3\r25\r", std::string(pauseMessage) + "\r\n",
                        afterBanner({Q1, Q2, resultLine("Koc"), std::string(pauseMessage)}) +
                            "\r\n"}),
    testing_support::byName);

} // namespace
} // namespace program_tests
