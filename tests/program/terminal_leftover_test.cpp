// What the program leaves unread at a terminal is read by whoever reads the
// terminal next: the shell that started it, which would run it. The built
// program runs here from sh, which then reads one more line and shows it.
// The rest of a line that the program cut short (a reply of more than 126
// characters at the pause, which runs nothing, a line of more than 130 at a
// question, 6407) is dropped before the program ends: the shell gets the
// line typed after it.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TerminalMode;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

using process_runner::terminal_modes::canonical;
using process_runner::terminal_modes::keysAsTheyCome;
using process_runner::terminal_modes::quoteKeyOn;
const std::string typedAhead = "typed ahead";

struct LeftoverCase {
    const char* name;
    friend void PrintTo(const LeftoverCase& test, std::ostream* out) { *out << test.name; }
    TerminalMode mode;
    std::string typed; // all at once, once the month question waits
    int exitCode;
    int reportNumber;                   // 0: none
    std::string out;                    // the program's output, before the shell's line
    std::optional<std::string> command; // what the pause runs
};

class PosixTerminalLeftover : public testing::TestWithParam<LeftoverCase> {};

TEST_P(PosixTerminalLeftover, TheShellReadsTheLineTypedAfterTheCutOne) {
    const LeftoverCase& test = GetParam();
    if (std::string why = whyNodeJsFormCannotRead(test.mode); !why.empty()) {
        GTEST_SKIP() << why;
    }
    RecorderSetUp setUp;

    TerminalSession session(fromShell(setUp.command), process_runner::ErrorTo::Pipe, test.mode);
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type(test.typed);
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, test.exitCode);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, test.out + "next=[" + typedAhead + "]");
    if (test.reportNumber != 0) {
        EXPECT_PRED_FORMAT3(isReport, outcome.err, test.reportNumber, "READ");
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    }
    EXPECT_PRED_FORMAT3(ranCommand, setUp.directory, setUp.recorder, test.command);
}

const std::string wholeRun = completedRun({Q1, Q2}, "Koc");
const std::string monthStillOpen = afterBanner({Q1}) + "\r\n\r\n";

// What is typed: the dialogue's lines with the one given, then one more.
std::string replyThenMore(const std::string& reply) {
    return "3\r25\r" + reply + "\r" + typedAhead + "\r";
}
std::string monthThenMore(const std::string& month) { return month + "\r" + typedAhead + "\r"; }

// Ctrl-V Ctrl-J: a line feed in the line, which does not end it.
const std::string quotedLineFeed = "\x16\n";

const LeftoverCase leftoverCases[] = {
    // A reply that does not fit runs nothing, and its rest is dropped all the same.
    {"Reply200CharactersAtThePause", canonical, replyThenMore(lettersOf(200)), 0, 0, wholeRun,
     std::nullopt},
    // Its line end comes with a second read, and the line does not fit.
    {"Reply127CharactersAtThePause", canonical, replyThenMore(lettersOf(127)), 0, 0, wholeRun,
     std::nullopt},
    {"Reply126CharactersAtThePause", canonical, replyThenMore(lettersOf(126)), 0, 0, wholeRun,
     lettersOf(126)},
    {"Reply200CharactersAtThePauseKeysAsTheyCome", keysAsTheyCome, replyThenMore(lettersOf(200)), 0,
     0, wholeRun, std::nullopt},
    // Ctrl-D twice after text ends the line as Enter does.
    {"Reply200CharactersEndedByCtrlDTwice", canonical,
     "3\r25\r" + lettersOf(200) + "\x04\x04" + typedAhead + "\r", 0, 0, wholeRun, std::nullopt},
    // A quoted line feed on the last byte of the pause's first request (127
    // bytes) or of its second is no line end: the line goes on, does not fit,
    // runs nothing, and its rest is no command for the shell.
    {"QuotedLineFeedEndsThePausesFirstRequest", quoteKeyOn,
     replyThenMore("echo " + lettersOf(121) + quotedLineFeed + "touch LEFTOVER"), 0, 0, wholeRun,
     std::nullopt},
    {"QuotedLineFeedEndsThePausesSecondRequest", quoteKeyOn,
     replyThenMore("echo " + lettersOf(122) + quotedLineFeed + "touch LEFTOVER"), 0, 0, wholeRun,
     std::nullopt},
    // In a reply that fits it is part of the command.
    {"QuotedLineFeedInAReplyThatFits", quoteKeyOn, replyThenMore("ab" + quotedLineFeed + "cd"), 0,
     0, wholeRun, "ab\ncd"},
    // At the month the question's request is 131 bytes: the line is too long.
    {"QuotedLineFeedEndsTheMonthsRequest", quoteKeyOn,
     monthThenMore("x" + std::string(129, ' ') + quotedLineFeed + "touch Q_LEFT"), 1, 6407,
     monthStillOpen, std::nullopt},
    {"Line200CharactersAtTheMonth", canonical, monthThenMore(std::string(200, '7')), 1, 6407,
     monthStillOpen, std::nullopt},
    {"Line200CharactersAtTheMonthKeysAsTheyCome", keysAsTheyCome,
     monthThenMore(std::string(200, '7')), 1, 6407, monthStillOpen, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(PosixCutLines, PosixTerminalLeftover, testing::ValuesIn(leftoverCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
