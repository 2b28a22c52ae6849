// The Windows build on a console whose line input its parent has turned
// off: the console hands over keys as they come, echoes none, and gives
// Enter as a CR alone. A read takes one line, a key at a time, up to its
// Enter: what is typed ahead stays for the next read. The rest of a reply
// longer than the pause reads is dropped up to that Enter, and no further:
// the line typed after it stays for the parent, which reads it and shows it
// as "next: <line>".
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace wine_console {
namespace {

const std::string Q1(dialogue_texts::monthQuestion);
const std::string Q2(dialogue_texts::dayQuestion);
const std::string P(dialogue_texts::pauseMessage);

struct LineInputCase {
    const char* name;
    friend void PrintTo(const LineInputCase& test, std::ostream* out) { *out << test.name; }
    std::string atMonth; // typed at once when the month question shows
    std::string atDay;   // then when the day question shows, unless empty
    std::string reply;   // typed at once with its Enter, and a line after it
    Lines shown;         // below the pause's message, before the parent's line
};

// A reply of more than 126 characters does not fit the pause's 128 bytes
// with its line end, and runs nothing.
const LineInputCase lineInputCases[] = {
    {"ReplyOf126CharactersRuns", "3\r", "25\r", "echo " + lettersOf(121), {lettersOf(121), ""}},
    {"ReplyOf127CharactersRunsNothing", "3\r", "25\r", "echo " + lettersOf(122), {""}},
    {"ReplyOf128CharactersRunsNothing", "3\r", "25\r", "echo " + lettersOf(123), {""}},
    {"RestOfLongReplyDroppedUpToEnter", "3\r", "25\r", "echo " + lettersOf(145), {""}},
    // The month's read takes its line alone, and the day's read the next.
    {"DayTypedAheadAtTheMonth", "3\r25\r", "", "echo hi", {"hi", ""}},
};

class WineConsoleLineInputOff : public testing::TestWithParam<LineInputCase> {};

TEST_P(WineConsoleLineInputOff, EnterEndsTheReply) {
    // The launcher is built with the program, in the build's tests.
    const std::filesystem::path program = windowsProgram();
    process_runner::Command command =
        wineCommand({(program.parent_path() / "tests/wine/target/line_input_off.exe").string(),
                     program.filename().string()});

    // Nothing typed shows: the console echoes nothing with its line input off.
    const LineInputCase& test = GetParam();
    std::vector<Step> steps = {{Q1 + "\n", test.atMonth}};
    if (!test.atDay.empty()) {
        steps.push_back({Q2 + "\n", test.atDay});
    }
    steps.push_back({P + "\n", test.reply + "\rtyped after\r"});
    ConsoleRun run = runAtConsole(command, steps, Echo::ByWinesConsole);
    expectConsoleRun(run,
                     Lines{Q1, Q2, resultLine("Koc"), P} + test.shown +
                         Lines{"typed after", "next: typed after", ""},
                     0);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineConsoleLineInputOff, testing::ValuesIn(lineInputCases),
                         testing_support::byName);

} // namespace
} // namespace wine_console
