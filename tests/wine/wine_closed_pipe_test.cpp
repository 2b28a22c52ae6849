// A pipe whose writer has closed, as a Windows parent leaves it: the launcher
// closed_pipe_input.exe makes the pipe with CreatePipe, starts the program
// with it as standard input, writes the case's bytes and closes its end.
// The program's next ReadFile then fails with ERROR_BROKEN_PIPE, which is the
// end of input (6501), not a failed read (6500): at the month, at the pause,
// and while a line without its line end is being completed. A Linux pipe
// under wine ends with a read of no bytes instead, so only such a parent
// shows this. Where a closed pipe's read does not fail so, the cases are
// skipped.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace program_tests {
namespace {

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

struct ClosedPipeCase {
    const char* name;
    friend void PrintTo(const ClosedPipeCase& test, std::ostream* out) { *out << test.name; }
    std::string written; // before the writer closes
    std::string out;
    const char* statement; // of the 6501 report
};

// The launcher's exit code when a closed pipe's read does not fail with
// ERROR_BROKEN_PIPE.
constexpr int readDoesNotBreak = 77;

class WineClosedPipe : public testing::TestWithParam<ClosedPipeCase> {};

TEST_P(WineClosedPipe, IsTheEndOfInput) {
    const ClosedPipeCase& test = GetParam();
    const char* program = std::getenv("TARIH_PROGRAM");
    const char* launcher = std::getenv("TARIH_PIPE_LAUNCHER");
    ASSERT_TRUE(program != nullptr && launcher != nullptr)
        << "TARIH_PROGRAM and TARIH_PIPE_LAUNCHER must name the Windows programs";
    process_runner::TemporaryDirectory directory;
    directory.writeFile("input.txt", test.written);
    process_runner::Command command;
    command.argv = {"wine", launcher, "input.txt", program};
    // Node's Windows build runs the npm package's program (tests/npm).
    if (const char* script = std::getenv("TARIH_PROGRAM_SCRIPT"); script != nullptr) {
        command.argv.emplace_back(script);
    }
    command.environment = process_runner::inheritedEnvironment();
    command.workingDirectory = directory.path();
    command.timeout = std::chrono::seconds(20);
    process_runner::Outcome outcome =
        process_runner::run(command, {process_runner::Input::file("")});
    if (outcome.exited && outcome.exitCode == readDoesNotBreak) {
        GTEST_SKIP() << "a ReadFile of a pipe whose writer has closed does not fail with "
                        "ERROR_BROKEN_PIPE on this system: "
                     << testing_support::escaped(outcome.err);
    }

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, test.out);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6501, test.statement);
}

const ClosedPipeCase closedPipeCases[] = {
    {"BeforeTheMonth", "", afterBanner({Q1}) + "\r\n", "READ"},
    {"AtThePause", "3\r\n25\r\n", completedRun({Q1, Q2}, "Koc"), "WRITE"},
    // The day's line has no line end: the read that would complete it
    // finds the pipe closed, which ends the line.
    {"WhileTheDaysLineIsCompleted", "3\r\n25", completedRun({Q1, Q2}, "Koc"), "WRITE"},
};

INSTANTIATE_TEST_SUITE_P(Wine, WineClosedPipe, testing::ValuesIn(closedPipeCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
