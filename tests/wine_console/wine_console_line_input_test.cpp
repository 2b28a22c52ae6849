// The Windows build on a console whose line input its parent has turned
// off: the console hands over keys as they come, echoes none, and gives
// Enter as a CR alone. The rest of a reply longer than the pause reads is
// still dropped up to that Enter, and no further: the line typed after it
// stays for the parent, which reads it and shows it as "next: <line>".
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
    std::string reply; // typed at once with its Enter, and a line after it
    Lines shown;       // below the pause's message, before the parent's line
};

// Each runs "echo " and 121 letters; the program reads 128 bytes of it.
const LineInputCase lineInputCases[] = {
    {"RestOfLongReplyDroppedUpToEnter", "echo " + lettersOf(145), {lettersOf(121), ""}},
    // The pause's read takes the whole line but its Enter.
    {"ReplyOf128CharactersThenEnter", "echo " + lettersOf(123), {lettersOf(121), ""}},
};

class WineConsoleLineInputOff : public testing::TestWithParam<LineInputCase> {};

TEST_P(WineConsoleLineInputOff, EnterEndsTheReply) {
    // The launcher is built with the program, in the build's tests.
    const std::filesystem::path program = windowsProgram();
    process_runner::Command command =
        wineCommand({(program.parent_path() / "tests/wine/target/line_input_off.exe").string(),
                     program.filename().string()});

    // Nothing typed shows: the console echoes nothing with its line input off.
    const std::vector<Step> steps = {
        {Q1 + "\n", "3\r"}, {Q2 + "\n", "25\r"}, {P + "\n", GetParam().reply + "\rtyped after\r"}};
    ConsoleRun run = runAtConsole(command, steps, Echo::ByWinesConsole);
    expectConsoleRun(run,
                     Lines{Q1, Q2, resultLine("Koc"), P} + GetParam().shown +
                         Lines{"typed after", "next: typed after", ""},
                     0);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineConsoleLineInputOff, testing::ValuesIn(lineInputCases),
                         testing_support::byName);

} // namespace
} // namespace wine_console
