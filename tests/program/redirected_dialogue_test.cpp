// The built program with standard input from a file and from a pipe: the
// whole dialogue, every boundary of the sign table, rejected values, and the
// failures with their report and the end-of-run line end. These cases need
// nothing of POSIX, so they run unchanged against other builds.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::InputFrom;
using process_runner::Outcome;

Outcome runWithInput(const std::string& bytes, InputFrom from) {
    process_runner::Streams streams;
    streams.input = from == InputFrom::File ? Input::file(bytes) : Input::pipe(bytes);
    return process_runner::run(programCommand(), streams);
}

const std::string Q1(monthQuestion);
const std::string E1(monthError);
const std::string Q2(dayQuestion);
const std::string E2(dayError);

// Runs that reach the end of the dialogue.
struct CompletedCase {
    const char* name;
    friend void PrintTo(const CompletedCase& test, std::ostream* out) { *out << test.name; }
    std::string input;
    std::vector<std::string> lines; // between the banner and the result line
    const char* sign;
};

class RedirectedDialogue : public testing::TestWithParam<std::tuple<CompletedCase, InputFrom>> {};

TEST_P(RedirectedDialogue, WritesTheDialogueAndEndsWithExitCodeZero) {
    const auto& [test, from] = GetParam();
    Outcome outcome = runWithInput(test.input, from);
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun(test.lines, test.sign));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

const CompletedCase wholeRuns[] = {
    {"MarchTwentyFifth", "3\r\n25\r\n\r\n", {Q1, Q2}, "Koc"},
    {"LineFeedsAlone", "3\n25\n\n", {Q1, Q2}, "Koc"},
    {"BlanksAroundNumbers", "  3 \t\r\n\t25  \r\n\r\n", {Q1, Q2}, "Koc"},
    {"BlankLinesSkipped", "\r\n   \r\n3\r\n\t\r\n25\r\n\r\n", {Q1, Q2}, "Koc"},
    {"RestOfLineDropped", "5 6\r\n31 abc\r\n\r\n", {Q1, Q2}, "Ikizler"},
};

// Both sides of each boundary, and the first and last day of each month.
const CompletedCase signBoundaries[] = {
    {"Jan01", "1\r\n1\r\n\r\n", {Q1, Q2}, "Oglak"},
    {"Jan20", "1\r\n20\r\n\r\n", {Q1, Q2}, "Oglak"},
    {"Jan21", "1\r\n21\r\n\r\n", {Q1, Q2}, "Kova"},
    {"Jan31", "1\r\n31\r\n\r\n", {Q1, Q2}, "Kova"},
    {"Feb01", "2\r\n1\r\n\r\n", {Q1, Q2}, "Kova"},
    {"Feb19", "2\r\n19\r\n\r\n", {Q1, Q2}, "Kova"},
    {"Feb20", "2\r\n20\r\n\r\n", {Q1, Q2}, "Balik"},
    {"Feb29", "2\r\n29\r\n\r\n", {Q1, Q2}, "Balik"},
    {"Mar01", "3\r\n1\r\n\r\n", {Q1, Q2}, "Balik"},
    {"Mar20", "3\r\n20\r\n\r\n", {Q1, Q2}, "Balik"},
    {"Mar21", "3\r\n21\r\n\r\n", {Q1, Q2}, "Koc"},
    {"Mar31", "3\r\n31\r\n\r\n", {Q1, Q2}, "Koc"},
    {"Apr01", "4\r\n1\r\n\r\n", {Q1, Q2}, "Koc"},
    {"Apr20", "4\r\n20\r\n\r\n", {Q1, Q2}, "Koc"},
    {"Apr21", "4\r\n21\r\n\r\n", {Q1, Q2}, "Boga"},
    {"Apr30", "4\r\n30\r\n\r\n", {Q1, Q2}, "Boga"},
    {"May01", "5\r\n1\r\n\r\n", {Q1, Q2}, "Boga"},
    {"May21", "5\r\n21\r\n\r\n", {Q1, Q2}, "Boga"},
    {"May22", "5\r\n22\r\n\r\n", {Q1, Q2}, "Ikizler"},
    {"May31", "5\r\n31\r\n\r\n", {Q1, Q2}, "Ikizler"},
    {"Jun01", "6\r\n1\r\n\r\n", {Q1, Q2}, "Ikizler"},
    {"Jun21", "6\r\n21\r\n\r\n", {Q1, Q2}, "Ikizler"},
    {"Jun22", "6\r\n22\r\n\r\n", {Q1, Q2}, "Yengec"},
    {"Jun30", "6\r\n30\r\n\r\n", {Q1, Q2}, "Yengec"},
    {"Jul01", "7\r\n1\r\n\r\n", {Q1, Q2}, "Yengec"},
    {"Jul23", "7\r\n23\r\n\r\n", {Q1, Q2}, "Yengec"},
    {"Jul24", "7\r\n24\r\n\r\n", {Q1, Q2}, "Aslan"},
    {"Jul31", "7\r\n31\r\n\r\n", {Q1, Q2}, "Aslan"},
    {"Aug01", "8\r\n1\r\n\r\n", {Q1, Q2}, "Aslan"},
    {"Aug23", "8\r\n23\r\n\r\n", {Q1, Q2}, "Aslan"},
    {"Aug24", "8\r\n24\r\n\r\n", {Q1, Q2}, "Basak"},
    {"Aug31", "8\r\n31\r\n\r\n", {Q1, Q2}, "Basak"},
    {"Sep01", "9\r\n1\r\n\r\n", {Q1, Q2}, "Basak"},
    {"Sep23", "9\r\n23\r\n\r\n", {Q1, Q2}, "Basak"},
    {"Sep24", "9\r\n24\r\n\r\n", {Q1, Q2}, "Terazi"},
    {"Sep30", "9\r\n30\r\n\r\n", {Q1, Q2}, "Terazi"},
    {"Oct01", "10\r\n1\r\n\r\n", {Q1, Q2}, "Terazi"},
    {"Oct22", "10\r\n22\r\n\r\n", {Q1, Q2}, "Terazi"},
    {"Oct23", "10\r\n23\r\n\r\n", {Q1, Q2}, "Akrep"},
    {"Oct31", "10\r\n31\r\n\r\n", {Q1, Q2}, "Akrep"},
    {"Nov01", "11\r\n1\r\n\r\n", {Q1, Q2}, "Akrep"},
    {"Nov22", "11\r\n22\r\n\r\n", {Q1, Q2}, "Akrep"},
    {"Nov23", "11\r\n23\r\n\r\n", {Q1, Q2}, "Yay"},
    {"Nov30", "11\r\n30\r\n\r\n", {Q1, Q2}, "Yay"},
    {"Dec01", "12\r\n1\r\n\r\n", {Q1, Q2}, "Yay"},
    {"Dec22", "12\r\n22\r\n\r\n", {Q1, Q2}, "Yay"},
    {"Dec23", "12\r\n23\r\n\r\n", {Q1, Q2}, "Oglak"},
    {"Dec31", "12\r\n31\r\n\r\n", {Q1, Q2}, "Oglak"},
};

// Each rejected value writes its error line and the program reads again,
// without asking the question again.
const CompletedCase rejectedValues[] = {
    {"MonthZero", "0\r\n7\r\n24\r\n\r\n", {Q1, E1, Q2}, "Aslan"},
    {"MonthThirteen", "13\r\n7\r\n24\r\n\r\n", {Q1, E1, Q2}, "Aslan"},
    {"MonthMinusFive", "-5\r\n7\r\n24\r\n\r\n", {Q1, E1, Q2}, "Aslan"},
    {"MonthCommaAlone", ",\r\n7\r\n24\r\n\r\n", {Q1, E1, Q2}, "Aslan"},
    {"MonthSlashAlone", "/\r\n7\r\n24\r\n\r\n", {Q1, E1, Q2}, "Aslan"},
    {"MonthRejectedFourTimes",
     "0\r\n13\r\n-5\r\n,\r\n3\r\n25\r\n\r\n",
     {Q1, E1, E1, E1, E1, Q2},
     "Koc"},
    {"FebruaryThirtieth", "2\r\n30\r\n29\r\n\r\n", {Q1, Q2, E2}, "Balik"},
    {"AprilThirtyFirst", "4\r\n31\r\n30\r\n\r\n", {Q1, Q2, E2}, "Boga"},
    {"JuneThirtyFirst", "6\r\n31\r\n30\r\n\r\n", {Q1, Q2, E2}, "Yengec"},
    {"SeptemberThirtyFirst", "9\r\n31\r\n30\r\n\r\n", {Q1, Q2, E2}, "Terazi"},
    {"NovemberThirtyFirst", "11\r\n31\r\n30\r\n\r\n", {Q1, Q2, E2}, "Yay"},
    {"DayZero", "3\r\n0\r\n25\r\n\r\n", {Q1, Q2, E2}, "Koc"},
    {"DayNegative", "1\r\n-1\r\n1\r\n\r\n", {Q1, Q2, E2}, "Oglak"},
    {"DayThirtyTwo", "12\r\n32\r\n31\r\n\r\n", {Q1, Q2, E2}, "Oglak"},
    {"DayCommaAlone", "3\r\n,\r\n25\r\n\r\n", {Q1, Q2, E2}, "Koc"},
    {"TwoWrongDays", "2\r\n30\r\n31\r\n1\r\n\r\n", {Q1, Q2, E2, E2}, "Kova"},
};

template <typename Cases> auto casesBothWays(const Cases& cases) {
    return testing::Combine(testing::ValuesIn(cases),
                            testing::Values(InputFrom::File, InputFrom::Pipe));
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, RedirectedDialogue, casesBothWays(wholeRuns),
                         testing_support::byName);
INSTANTIATE_TEST_SUITE_P(SignBoundaries, RedirectedDialogue, casesBothWays(signBoundaries),
                         testing_support::byName);
INSTANTIATE_TEST_SUITE_P(RejectedValues, RedirectedDialogue, casesBothWays(rejectedValues),
                         testing_support::byName);

// Runs that end in a run-time error report. With input redirected a READ
// never ends the output line, so every report is followed on standard
// output by the CR LF of the end of the run.
struct FailedCase {
    const char* name;
    friend void PrintTo(const FailedCase& test, std::ostream* out) { *out << test.name; }
    std::string input;
    std::string out;
    int number;
    const char* statement;
};

class RedirectedFailure : public testing::TestWithParam<std::tuple<FailedCase, InputFrom>> {};

TEST_P(RedirectedFailure, ReportsOnStandardErrorAndEndsWithExitCodeOne) {
    const auto& [test, from] = GetParam();
    Outcome outcome = runWithInput(test.input, from);
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, test.out);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, test.number, test.statement);
}

const FailedCase failures[] = {
    {"EmptyInput", "", afterBanner({Q1}) + "\r\n", 6501, "READ"},
    {"NotANumber", "abc\r\n", afterBanner({Q1}) + "\r\n", 6101, "READ"},
    {"BeyondThirtyTwoBits", "2147483648\r\n", afterBanner({Q1}) + "\r\n", 6100, "READ"},
    {"EndAtTheDay", "3\r\n", afterBanner({Q1, Q2}) + "\r\n", 6501, "READ"},
    {"EndAfterRejectedMonth", "13\r\n", afterBanner({Q1, E1}) + "\r\n", 6501, "READ"},
    {"BadDayAfterRejectedDay", "2\r\n30\r\n3x\r\n", afterBanner({Q1, Q2, E2}) + "\r\n", 6101,
     "READ"},
    // The pause finds no reply: the last statement was the result line's
    // WRITE, and the pause has already ended that line and written its
    // message, so standard output is that of a whole run.
    {"EndAtThePause", "3\r\n25\r\n", completedRun({Q1, Q2}, "Koc"), 6501, "WRITE"},
    {"EndAtThePauseNoLineEnd", "3\r\n25", completedRun({Q1, Q2}, "Koc"), 6501, "WRITE"},
    // The reply's CR is the last byte of a full block, and no LF follows:
    // the byte after a CR is taken whatever it is, so the next block is
    // read for it and the end of input is met. The reply never runs.
    {"ReplyCarriageReturnEndsTheLastBlock", "3\r\n25\r\necho hi" + std::string(117, ' ') + "\r",
     completedRun({Q1, Q2}, "Koc"), 6501, "WRITE"},
};

INSTANTIATE_TEST_SUITE_P(Failures, RedirectedFailure, casesBothWays(failures),
                         testing_support::byName);

} // namespace
} // namespace program_tests
