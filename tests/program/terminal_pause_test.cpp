// The closing pause at a pseudo-terminal: the reply is one read of the typed
// line, which runs, through the interpreter that COMSPEC names (a script
// here that records its arguments), only when it has at most 126 characters.
// The page's form has no interpreter: the page names the command it would
// have run as not run, and its stand-in terminal writes what it was told to
// the file that TARIH_COMMANDS_NOT_RUN names.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace program_tests {
namespace {

using process_runner::Outcome;
using process_runner::TemporaryDirectory;
using process_runner::TerminalSession;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);
const char* const commandsNotRunFile = "not_run.txt";

struct ReplyCase {
    const char* name;
    friend void PrintTo(const ReplyCase& test, std::ostream* out) { *out << test.name; }
    std::string typed;                  // at the pause
    std::optional<std::string> command; // the text run, or nullopt when nothing runs
};

class PosixTerminalPause : public testing::TestWithParam<ReplyCase> {};

TEST_P(PosixTerminalPause, RunsTheTrimmedReplyThroughComspec) {
    const ReplyCase& test = GetParam();
    TemporaryDirectory directory;
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["COMSPEC"] = writeRecorder(directory);
    environment["TARIH_COMMANDS_NOT_RUN"] = (directory.path() / commandsNotRunFile).string();
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();

    TerminalSession session(command);
    ASSERT_TRUE(session.waitFor(Q1 + "\r\n")) << testing_support::escaped(session.output());
    session.type("3\r25\r");
    ASSERT_TRUE(session.waitFor(std::string(pauseMessage) + "\r\n"))
        << testing_support::escaped(session.output());
    session.type(test.typed);
    Outcome outcome = session.finish();

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    // In a page the reply is read and trimmed as anywhere, and runs nothing.
    const std::optional<std::string> expectedCommand = isPageForm() ? std::nullopt : test.command;
    EXPECT_PRED_FORMAT3(ranCommand, directory, environment["COMSPEC"], expectedCommand);
    if (isPageForm()) {
        EXPECT_EQ(directory.readFile(commandsNotRunFile), test.command)
            << "the commands that the page names as not run";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PosixReplies, PosixTerminalPause,
    testing::Values(ReplyCase{"Dir", "dir\r", "dir"}, ReplyCase{"TwoCharacters", "ab\r", "ab"},
                    ReplyCase{"BlankThenOneCharacter", " x\r", " x"},
                    ReplyCase{"TrailingBlanksAndTabsTrimmed", "dir \t \t\r", "dir"},
                    ReplyCase{"Line126Characters", lettersOf(126) + "\r", lettersOf(126)},
                    ReplyCase{"Line127Characters", lettersOf(127) + "\r", std::nullopt},
                    ReplyCase{"Line128Characters", lettersOf(128) + "\r", std::nullopt},
                    ReplyCase{"Line129Characters", lettersOf(129) + "\r", std::nullopt},
                    ReplyCase{"Line200Characters", lettersOf(200) + "\r", std::nullopt},
                    // Ctrl-@ puts a zero byte into the line.
                    ReplyCase{"ZeroByte", std::string("echo HEAD\0; touch TAIL\r", 23),
                              std::nullopt},
                    ReplyCase{"LeadingDash", "-x\r", "-x"},
                    ReplyCase{"LeadingDashC", "-c echo INJ\r", "-c echo INJ"},
                    ReplyCase{"OneCharacter", "x\r", std::nullopt},
                    ReplyCase{"OneCharacterThenBlanks", "x  \r", std::nullopt},
                    ReplyCase{"BlanksAndTabs", " \t \t\r", std::nullopt},
                    ReplyCase{"EnterAlone", "\r", std::nullopt},
                    ReplyCase{"EndOfInputKey", "\x04", std::nullopt}),
    testing_support::byName);

} // namespace
} // namespace program_tests
