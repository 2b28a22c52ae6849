// The built program at a pseudo-terminal however the terminal is set: each
// read gives the program exactly one typed line. The end-of-line keys
// (VEOL, and VEOL2 with IEXTEN) end it as LF does, the end-of-input key in
// mid-line does not end the line, keys that a non-canonical terminal hands
// over one by one (VMIN 1, or VMIN 0, where a read may give nothing yet)
// still make whole lines, and a terminal left non-blocking is waited for.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalMode;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

using namespace process_runner::terminal_modes;

struct SettingCase {
    const char* name;
    friend void PrintTo(const SettingCase& test, std::ostream* out) { *out << test.name; }
    TerminalMode mode;
    bool keyByKey;         // each key on its own, a little apart
    std::string dateKeys;  // typed once the month question waits
    std::string replyKeys; // typed once the pause's message is there
    std::string sign;
    std::optional<std::string> command; // what the pause runs
};

class PosixTerminalSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(PosixTerminalSetting, EachReadGivesOneWholeTypedLine) {
    const SettingCase& test = GetParam();
    if (std::string why = whyNodeJsFormCannotRead(test.mode); !why.empty()) {
        GTEST_SKIP() << why;
    }
    RecorderSetUp setUp;
    const auto between = std::chrono::milliseconds(test.keyByKey ? 10 : 0);

    TerminalSession session(setUp.command, process_runner::ErrorTo::Pipe, test.mode);
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type(test.dateKeys, between);
    ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
        << testing_support::escaped(session.output());
    session.type(test.replyKeys, between);
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, test.sign));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_PRED_FORMAT3(ranCommand, setUp.directory, setUp.recorder, test.command);
}

const SettingCase settingCases[] = {
    // Ctrl-D hands over "2" on its own; the line goes on, and is 25.
    {"EndOfInputKeyInMidLineAtTheDay",
     canonical,
     false,
     "3\r2\x04"
     "5\r",
     "\r",
     "Koc",
     {}},
    {"EndOfInputKeyInMidLineAtThePause", canonical, false, "3\r25\r", "echo important_2024\x04\r",
     "Koc", "echo important_2024"},
    // The end-of-line key hands a line over as LF does, and ends it the same way.
    {"EndOfLineKeyEndsTheLine", semicolonEndsLines, false, "3;25;", "dir;", "Koc", "dir"},
    {"SecondEndOfLineKeyEndsTheLine", atSignEndsLines, false, "3@25@", "dir@", "Koc", "dir"},
    // Ctrl-D twice: the text so far is the whole line.
    {"EndOfInputKeyTwiceEndsTheReply", canonical, false, "3\r25\r", "dir\x04\x04", "Koc", "dir"},
    {"KeysOneByOne", keysAsTheyCome, true, "3\r25\r", "dir\r", "Koc", "dir"},
    {"KeysOneByOneWithNothingYetBetween", nothingYet, true, "3\r25\r", "dir\r", "Koc", "dir"},
    // Everything typed ahead: no read takes more than its own line.
    {"LinesTypedAheadWithNothingYetBetween", nothingYet, false, "3\r25\rdir\r", "", "Koc", "dir"},
    {"EnterHandedOverAsCarriageReturn", enterAsCarriageReturn, true, "3\r25\r", "dir\r", "Koc",
     "dir"},
    {"NonBlocking", nonBlocking, true, "3\r25\r", "dir\r", "Koc", "dir"},
    {"NonBlockingWithNothingYetBetween", nonBlockingNothingYet, true, "3\r25\r", "dir\r", "Koc",
     "dir"},
};

INSTANTIATE_TEST_SUITE_P(PosixSettings, PosixTerminalSetting, testing::ValuesIn(settingCases),
                         testing_support::byName);

// Ctrl-D twice after a number: the number is the line, and the next read
// finds the end of input, as a file that stops without a line end does.
TEST(PosixTerminalEndOfInputKey, TwiceAfterTheMonthIsTheMonthThenTheEndOfInput) {
    TerminalSession session(programCommand());
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type("2\x04\x04");
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, afterBanner({Q1, Q2}) + "\r\n\r\n");
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6501, "READ");
}

} // namespace
} // namespace program_tests
