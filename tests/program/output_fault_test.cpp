// The built program when its standard output or standard error cannot be
// written: a full device, a pipe whose reader has gone, closed descriptors.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace program_tests {
namespace {

using process_runner::ErrorTo;
using process_runner::Input;
using process_runner::Outcome;
using process_runner::OutputTo;

struct OutputFaultCase {
    const char* name;
    friend void PrintTo(const OutputFaultCase& test, std::ostream* out) { *out << test.name; }
    OutputTo output;
    int exitCode;
    int reportNumber; // 0: no report
};

class PosixOutputFault : public testing::TestWithParam<OutputFaultCase> {};

TEST_P(PosixOutputFault, EndsAsTheFailureOfTheWriteCalls) {
    const OutputFaultCase& test = GetParam();
    Outcome outcome =
        process_runner::run(programCommand(), {Input::file("3\r\n25\r\n\r\n"), test.output, {}});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, test.exitCode);
    if (test.reportNumber != 0) {
        EXPECT_PRED_FORMAT3(isReport, outcome.err, test.reportNumber, "WRITE");
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(PosixOutputs, PosixOutputFault,
                         testing::Values(
                             // No space: the first record fails and the run ends there.
                             OutputFaultCase{"DevFull", OutputTo::Full, 1, 6422},
                             // A reader that has gone, or no output at all: the lines are lost
                             // and the dialogue goes on to its end.
                             OutputFaultCase{"ReaderGone", OutputTo::ReaderGone, 0, 0},
                             OutputFaultCase{"Closed", OutputTo::Closed, 0, 0},
                             // Open, but for reading only: access to it is denied.
                             OutputFaultCase{"ReadOnly", OutputTo::ReadOnly, 1, 6421}),
                         testing_support::byName);

// The report cannot be written: the run still ends with exit code 1, and
// standard output is as it would be with the report written.
TEST(PosixErrorClosed, EmptyInputStillEndsWithExitCodeOne) {
    Outcome outcome =
        process_runner::run(programCommand(), {Input::file(""), OutputTo::Pipe, ErrorTo::Closed});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    std::string expected = afterBanner({std::string(monthQuestion)}) + "\r\n";
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, expected);
}

TEST(PosixErrorClosed, WithOutputOnAFullDeviceStillEndsWithExitCodeOne) {
    Outcome outcome = process_runner::run(
        programCommand(), {Input::file("3\r\n25\r\n\r\n"), OutputTo::Full, ErrorTo::Closed});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
}

TEST(PosixErrorClosed, NormalRunIsUntouched) {
    Outcome outcome = process_runner::run(
        programCommand(), {Input::file("3\r\n25\r\n\r\n"), OutputTo::File, ErrorTo::Closed});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
}

} // namespace
} // namespace program_tests
