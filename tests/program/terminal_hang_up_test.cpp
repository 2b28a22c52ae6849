// The built program at a pseudo-terminal that hangs up while the user is
// still typing a line, with SIGHUP ignored as under nohup: the program reads
// on and ends, but a line that the user never ended is no line, however
// much of it the program has already read. At the pause nothing of it runs;
// at a question no value is taken from it, and the run ends at the end of
// the input (6501), or with 6407 for a line too long whose rest was being
// dropped. A hang-up is not the end-of-input key, which ends such a line.
//
// Each case waits until the program has read every key typed and written
// all it writes before its next read, then hangs up while the program
// waits in that read, or while it is stopped (SIGSTOP), so that it finds
// the terminal gone when it goes on. A read that the hang-up ends fails
// (the terminal gives EIO), and one made after it finds the end of the
// input: at a question the first ends the run with 6500, the second with
// 6501.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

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
// Longer than the 130 characters of a line at a question: 6407, and its
// rest is read and dropped before the program ends.
const std::string longLine = "12" + lettersOf(138);
// Not a number: taken as a line, it would end the run with 6101.
const std::string notANumber = "12x";

enum class Place { Pause, DayQuestion };

struct HangUpCase {
    const char* name;
    friend void PrintTo(const HangUpCase& test, std::ostream* out) { *out << test.name; }
    std::string typed;      // the keys of the line; no line end
    std::size_t handedOver; // how many bytes of them the terminal hands over
    int reportNumber;       // of a READ report; 0: the run ends normally
    Place place;
    TerminalMode mode;
};

// The report of a hang-up at a question, which depends on when it came.
constexpr int hangUpReport = -1;

enum class Moment { DuringRead, WhileStopped };

std::string nameOf(Moment moment) {
    return moment == Moment::DuringRead ? "DuringRead" : "WhileStopped";
}
void PrintTo(Moment moment, std::ostream* out) { *out << nameOf(moment); }

class PosixTerminalHangUp : public testing::TestWithParam<std::tuple<HangUpCase, Moment>> {};

TEST_P(PosixTerminalHangUp, TakesNothingOfTheLineNotEnded) {
    const auto& [test, moment] = GetParam();
    if (isNodeJsForm()) {
        GTEST_SKIP() << "Node.js sets every signal to its default action when it starts, so "
                        "SIGHUP ignored as under nohup ends it; nor could it tell a hang-up "
                        "from the end-of-input key, with no poll(2)";
    }
    RecorderSetUp setUp;
    setUp.command.hangUpIgnored = true;

    TerminalSession session(setUp.command, process_runner::ErrorTo::Pipe, test.mode);
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    if (test.place == Place::Pause) {
        session.type("3\r25\r");
        ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
            << testing_support::escaped(session.output());
    } else {
        session.type("3\r");
        ASSERT_TRUE(session.waitFor(Q2 + "\r\n")) << testing_support::escaped(session.output());
    }
    ASSERT_TRUE(session.waitUntilReadingAfter(0));
    std::optional<std::uint64_t> before = session.bytesRead();
    ASSERT_TRUE(before) << "the program's count of bytes read cannot be told";
    session.type(test.typed);
    ASSERT_TRUE(session.waitUntilReadingAfter(*before + test.handedOver))
        << "the program did not read the " << test.handedOver << " bytes typed; it read "
        << session.bytesRead().value_or(0) - *before;
    // What the program writes before it waits again; the end of the run's
    // line end after a hang-up goes to a terminal that has gone.
    std::string shown = afterBanner({Q1, Q2}) + "\r\n";
    if (test.place == Place::Pause) {
        shown = afterBanner({Q1, Q2, "Burcunuz Koc.", std::string(pauseMessage)}) + "\r\n";
    } else if (test.reportNumber != hangUpReport) {
        shown += "\r\n"; // the end of the run's, before the rest of the line is dropped
    }
    ASSERT_TRUE(session.waitUntil([&](const std::string& output) {
        return output.size() >= shown.size();
    })) << testing_support::escaped(session.output());
    if (moment == Moment::WhileStopped) {
        ASSERT_TRUE(session.stop());
        session.hangUp();
        session.resume();
    } else {
        session.hangUp();
    }
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, shown);
    if (test.place == Place::Pause) {
        EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    } else {
        const int number = test.reportNumber != hangUpReport ? test.reportNumber
                           : moment == Moment::DuringRead    ? 6500
                                                             : 6501;
        EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
        EXPECT_PRED_FORMAT3(isReport, outcome.err, number, "READ");
    }
    EXPECT_PRED_FORMAT3(ranCommand, setUp.directory, setUp.recorder, std::nullopt);
}

// In canonical mode Ctrl-D hands the text typed so far over, without a line
// end and without a byte of its own; keys as they come are read one by one.
const HangUpCase hangUpCases[] = {
    {"ShortReplyHandedOverByCtrlD", "echo typed\x04", 10, 0, Place::Pause, canonical},
    {"ShortReplyKeysAsTheyCome", "echo typed", 10, 0, Place::Pause, keysAsTheyCome},
    {"LongReplyHandedOverByCtrlD", longReply + "\x04", longReply.size(), 0, Place::Pause,
     canonical},
    {"LongReplyKeysAsTheyCome", longReply, longReply.size(), 0, Place::Pause, keysAsTheyCome},
    {"DayHandedOverByCtrlD", notANumber + "\x04", notANumber.size(), hangUpReport,
     Place::DayQuestion, canonical},
    {"DayKeysAsTheyCome", notANumber, notANumber.size(), hangUpReport, Place::DayQuestion,
     keysAsTheyCome},
    {"LongDayLineHandedOverByCtrlD", longLine + "\x04", longLine.size(), 6407, Place::DayQuestion,
     canonical},
    {"LongDayLineKeysAsTheyCome", longLine, longLine.size(), 6407, Place::DayQuestion,
     keysAsTheyCome},
};

INSTANTIATE_TEST_SUITE_P(PosixLines, PosixTerminalHangUp,
                         testing::Combine(testing::ValuesIn(hangUpCases),
                                          testing::Values(Moment::DuringRead,
                                                          Moment::WhileStopped)),
                         testing_support::byName);

} // namespace
} // namespace program_tests
