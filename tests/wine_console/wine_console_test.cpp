// The Windows build at a console under wine, compared screen by screen with
// what the user must see. Plain "wine tarih_sorgu.exe" on a pseudo-terminal
// runs wine's own console there: the standard handles are character devices,
// one ReadFile gives one typed line with CR LF, and wine's console echoes the
// keys. The cases come from the table that the page's tests share
// (tests/console_cases); the cases that look the same on Linux also run the
// Linux build at the same terminal (suite Linux), which shows that the
// expected screens are those of the program whose bytes the terminal tests
// check exactly.
#include "tests/console_cases/console_cases.h"
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <ostream>

namespace console_cases {

// Named in the output of a failure, as the case it is.
void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

} // namespace console_cases

namespace wine_console {
namespace {

using console_cases::Case;

class WineConsoleScreen : public testing::TestWithParam<Case> {};

TEST_P(WineConsoleScreen, IsTheExpectedOne) {
    process_runner::Command command = wineCommand({windowsProgram().string()});
    ConsoleRun run = runAtConsole(command, GetParam().steps, Echo::ByWinesConsole);
    expectConsoleRun(run, GetParam().lines, GetParam().exitCode);
}

class LinuxConsoleScreen : public testing::TestWithParam<Case> {};

TEST_P(LinuxConsoleScreen, IsTheExpectedOne) {
    process_runner::Command command = program_tests::programCommand(userEnvironment());
    ConsoleRun run = runAtConsole(command, GetParam().steps, Echo::ByTheTerminal);
    expectConsoleRun(run, GetParam().lines, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineConsoleScreen,
                         testing::ValuesIn(console_cases::casesOn(console_cases::WineConsole)),
                         testing_support::byName);
INSTANTIATE_TEST_SUITE_P(Linux, LinuxConsoleScreen,
                         testing::ValuesIn(console_cases::casesOn(console_cases::LinuxTerminal)),
                         testing_support::byName);

} // namespace
} // namespace wine_console
