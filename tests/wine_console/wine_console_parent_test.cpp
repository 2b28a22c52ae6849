// The Windows build started from wine's cmd.exe at the console, which reads
// the console again once the program has ended. The rest of a typed line
// that the program did not take (a reply longer than 126 characters at the
// pause, a line longer than 130 at a question) must not be left there for
// cmd.exe to run: here the rest is "echo LEFTOVER".
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace wine_console {
namespace {

const std::string Q1(dialogue_texts::monthQuestion);
const std::string Q2(dialogue_texts::dayQuestion);
const std::string P(dialogue_texts::pauseMessage);

struct ParentCase {
    const char* name;
    friend void PrintTo(const ParentCase& test, std::ostream* out) { *out << test.name; }
    std::vector<Step> steps; // the last types "exit" at cmd.exe's prompt
    Lines lines;             // below the banner; the cursor at the end of the last
};

// The reply does not fit the 128 bytes that the program reads: it runs
// nothing, and its rest is dropped.
const std::string replyWithRest = "rem " + lettersOf(124) + "echo LEFTOVER";
// The READ takes 132 characters and stops with 6407.
const std::string lineWithRest = std::string(132, '7') + "echo LEFTOVER";

// After the program, cmd.exe writes an empty line and its prompt ">".
const ParentCase parentCases[] = {
    {"RestOfLongReplyNotRunByCmd",
     {{Q1 + "\n", "3\r"}, {Q2 + "\n", "25\r"}, {P + "\n", replyWithRest + "\r"}, {">", "exit\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, replyWithRest, "", "", ">exit", ""}},
    {"RestOfTooLongLineNotRunByCmd",
     {{Q1 + "\n", lineWithRest + "\r"}, {">", "exit\r"}},
     Lines{Q1, lineWithRest} + readReport(6407) + Lines{"", "", ">exit", ""}},
};

class WineConsoleParent : public testing::TestWithParam<ParentCase> {};

TEST_P(WineConsoleParent, RunsNothingThatTheProgramLeftUnread) {
    process_runner::Command command =
        wineCommand({"cmd.exe", "/k", "prompt $G&" + windowsProgram().filename().string()});

    ConsoleRun run = runAtConsole(command, GetParam().steps, Echo::ByWinesConsole);
    expectConsoleRun(run, GetParam().lines, 0);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineConsoleParent, testing::ValuesIn(parentCases),
                         testing_support::byName);

} // namespace
} // namespace wine_console
