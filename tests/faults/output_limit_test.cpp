// Standard output on a file that fills up in the middle of the dialogue
// (a file size limit: writes past it fail with EFBIG). The first record that
// cannot be written whole ends the run with 6422, and the file holds every
// byte written before it; a line end or the pause's message that does not
// fit is let go, as the program never examines those writes.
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
using program_tests::completedRun;
using program_tests::dayQuestion;
using program_tests::exitedWith;
using program_tests::isReport;
using program_tests::monthQuestion;
using program_tests::pauseMessage;
using program_tests::programCommand;
using program_tests::sameBytes;

// What the whole run writes with the input below.
const std::string wholeRun =
    completedRun({std::string(monthQuestion), std::string(dayQuestion)}, "Koc");

struct LimitCase {
    const char* name;
    std::size_t limit; // bytes the file may hold
    int exitCode;      // 1 comes with a 6422 report of the WRITE
    friend void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }
};

std::size_t offsetOf(std::string_view text, std::size_t into) { return wholeRun.find(text) + into; }

class PosixOutputFillsUp : public testing::TestWithParam<LimitCase> {};

TEST_P(PosixOutputFillsUp, KeepsEverythingWrittenBeforeTheFailingRecord) {
    const LimitCase& test = GetParam();
    process_runner::Command command = programCommand();
    command.fileSizeLimit = test.limit;

    Outcome outcome = process_runner::run(
        command, {Input::file("3\r\n25\r\n\r\n"), OutputTo::File, ErrorTo::Pipe});

    ASSERT_PRED_FORMAT2(exitedWith, outcome, test.exitCode);
    if (test.exitCode == 1) {
        EXPECT_PRED_FORMAT3(isReport, outcome.err, 6422, "WRITE");
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    }
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, wholeRun.substr(0, test.limit));
}

INSTANTIATE_TEST_SUITE_P(PosixLimits, PosixOutputFillsUp,
                         testing::Values(
                             // The second banner row's line end fails unexamined; its characters
                             // then fail and raise.
                             LimitCase{"AtTheEndOfTheFirstRow", 35, 1},
                             // Only the CR of the line end fits.
                             LimitCase{"BetweenCrAndLf", 36, 1},
                             // A row is cut: part of its request is taken, the rest fails.
                             LimitCase{"InsideTheSecondRow", 50, 1},
                             LimitCase{"InsideTheMonthQuestion", offsetOf(monthQuestion, 10), 1},
                             LimitCase{"InsideTheDayQuestion", offsetOf(dayQuestion, 1), 1},
                             LimitCase{"InsideTheResultLine", offsetOf("Burcunuz", 4), 1},
                             LimitCase{"InsideThePauseMessage", offsetOf(pauseMessage, 10), 0},
                             LimitCase{"BeforeTheLastLineEnd", wholeRun.size() - 2, 0},
                             LimitCase{"RoomForEverything", wholeRun.size(), 0}),
                         testing_support::byName);

} // namespace
} // namespace fault_tests
