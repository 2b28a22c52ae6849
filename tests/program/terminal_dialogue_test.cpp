// The built program at a pseudo-terminal, runs that reach the end of the
// dialogue: typed lines, rejected values, blank lines, the rest of a line,
// the longest line accepted, and the end-of-input key at the pause.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string E1(monthError);
const std::string Q2(dayQuestion);
const std::string E2(dayError);

// A user who waits for each question before typing, as at a real console:
// each READ ends the question's line before it waits.
TEST(PosixTerminalRun, AnswersEachQuestionWhenAsked) {
    TerminalSession session(programCommand());
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type("3\r");
    ASSERT_TRUE(session.waitFor(Q2 + "\r\n")) << testing_support::escaped(session.output());
    session.type("25\r");
    ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
        << testing_support::escaped(session.output());
    session.type("\r");
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

// The whole answer is typed once the month question waits; the terminal
// hands the program one line per read.
struct TypedCase {
    const char* name;
    friend void PrintTo(const TypedCase& test, std::ostream* out) { *out << test.name; }
    std::string typed;
    std::vector<std::string> lines; // between the banner and the result line
    const char* sign;
};

class PosixTerminalDialogue : public testing::TestWithParam<TypedCase> {};

TEST_P(PosixTerminalDialogue, WritesTheDialogueAndEndsWithExitCodeZero) {
    const TypedCase& test = GetParam();
    TerminalSession session(programCommand());
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type(test.typed);
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun(test.lines, test.sign));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

const std::string blanks129(129, ' ');

INSTANTIATE_TEST_SUITE_P(
    PosixTyped, PosixTerminalDialogue,
    testing::Values(
        TypedCase{"LineFeedAsEnter", "3\n25\n\n", {Q1, Q2}, "Koc"},
        TypedCase{
            "RejectedMonths", "0\r13\r-5\r,\r/\r7\r24\r\r", {Q1, E1, E1, E1, E1, E1, Q2}, "Aslan"},
        TypedCase{"RejectedDays", "2\r30\r0\r-3\r29\r\r", {Q1, Q2, E2, E2, E2}, "Balik"},
        TypedCase{"ThirtyFirstOfApril", "4\r31\r30\r\r", {Q1, Q2, E2}, "Boga"},
        TypedCase{"BlankLinesSkipped", "\r   \r\t \t\r3\r\r  \r25\r\r", {Q1, Q2}, "Koc"},
        TypedCase{"BlanksAroundNumbers", "  +3\t\r\t025 \r\r", {Q1, Q2}, "Koc"},
        TypedCase{"RestOfLineDropped", "5 6\r31\r\r", {Q1, Q2}, "Ikizler"},
        TypedCase{"RestOfLineNotRead", "5 abc\r31,x\r\r", {Q1, Q2}, "Ikizler"},
        TypedCase{"Line130Characters",
                  blanks129 + "3\r" + blanks129.substr(1) + "25\r\r",
                  {Q1, Q2},
                  "Koc"},
        TypedCase{"EndOfInputKeyAtThePause", "3\r25\r\x04", {Q1, Q2}, "Koc"}),
    testing_support::byName);

} // namespace
} // namespace program_tests
