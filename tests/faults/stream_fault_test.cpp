// The built program when its standard streams are closed or are not what a
// stream should be. A closed descriptor counts as a character device, so a
// closed standard input is read as a console would be, and its read fails.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace fault_tests {
namespace {

using process_runner::ErrorTo;
using process_runner::Input;
using process_runner::Outcome;
using process_runner::OutputTo;
using program_tests::afterBanner;
using program_tests::exitedWith;
using program_tests::isNodeJsForm;
using program_tests::isReport;
using program_tests::monthQuestion;
using program_tests::programCommand;
using program_tests::sameBytes;

const std::string monthAsked = afterBanner({std::string(monthQuestion)});

// Node.js opens the null device in place of a standard descriptor that is
// closed when it starts: its form of the program finds its input at the end.
constexpr const char* nodeJsOpensTheNullDevice =
    "Node.js opens /dev/null in place of a closed standard input";

// Standard output is a pipe, so the console is not interactive: the READ
// leaves the question's line open, and the end of the run ends it.
TEST(PosixInputClosed, TheMonthsReadFailsWith6500) {
    if (isNodeJsForm()) {
        GTEST_SKIP() << nodeJsOpensTheNullDevice;
    }
    Outcome outcome =
        process_runner::run(programCommand(), {Input::closed(), OutputTo::Pipe, ErrorTo::Pipe});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, monthAsked + "\r\n");
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6500, "READ");
}

// With standard output closed too, both count as devices and the console is
// interactive: the read still fails, and nothing of the dialogue is seen.
TEST(PosixInputClosed, WithOutputClosedTooTheReadFailsWith6500) {
    if (isNodeJsForm()) {
        GTEST_SKIP() << nodeJsOpensTheNullDevice;
    }
    Outcome outcome =
        process_runner::run(programCommand(), {Input::closed(), OutputTo::Closed, ErrorTo::Pipe});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6500, "READ");
}

// Standard output on the null device, a real character device: interactive.
TEST(PosixInputClosed, WithOutputOnTheNullDeviceTheReadFailsWith6500) {
    if (isNodeJsForm()) {
        GTEST_SKIP() << nodeJsOpensTheNullDevice;
    }
    Outcome outcome = process_runner::run(programCommand(),
                                          {Input::closed(), OutputTo::NullDevice, ErrorTo::Pipe});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6500, "READ");
}

TEST(PosixInputDirectory, TheMonthsReadFailsWith6500) {
    process_runner::TemporaryDirectory directory;
    Outcome outcome =
        process_runner::run(programCommand(), {Input::fromPath(directory.path().string()),
                                               OutputTo::Pipe, ErrorTo::Pipe});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, monthAsked + "\r\n");
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6500, "READ");
}

// Neither the dialogue nor a report can be written: the writes that fail
// change nothing, and the exit code alone tells how the run ended.
struct BothClosedCase {
    const char* name;
    const char* input;
    int exitCode;
    friend void PrintTo(const BothClosedCase& c, std::ostream* out) { *out << c.name; }
};

class PosixOutputAndErrorClosed : public testing::TestWithParam<BothClosedCase> {};

TEST_P(PosixOutputAndErrorClosed, EndsWithTheExitCodeOfTheRun) {
    const BothClosedCase& test = GetParam();
    Outcome outcome = process_runner::run(
        programCommand(), {Input::file(test.input), OutputTo::Closed, ErrorTo::Closed});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, test.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    PosixRuns, PosixOutputAndErrorClosed,
    testing::Values(BothClosedCase{"WholeRun", "3\r\n25\r\n\r\n", 0},
                    BothClosedCase{"RejectedValuesThenWholeRun", "13\r\n3\r\n32\r\n25\r\n\r\n", 0},
                    BothClosedCase{"EmptyInput", "", 1}, BothClosedCase{"NotANumber", "abc\r\n", 1},
                    BothClosedCase{"EndAtThePause", "3\r\n25\r\n", 1}),
    testing_support::byName);

TEST(PosixAllStreamsClosed, TheReadFailsAndTheRunEndsWithExitCodeOne) {
    Outcome outcome =
        process_runner::run(programCommand(), {Input::closed(), OutputTo::Closed, ErrorTo::Closed});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
}

} // namespace
} // namespace fault_tests
