// The npm package's program under Node's Windows build at wine's console:
// the cases of the Windows build's console table, run as
// `wine node.exe <the package's program>` on a pseudo-terminal, each screen
// compared with the one the user must see (tests/wine_console). Where the
// program under Node.js cannot do what the .exe does there, the case says
// why and is not run.
#include "tests/console_cases/console_cases.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

namespace console_cases {

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

} // namespace console_cases

namespace npm_tests {
namespace {

using console_cases::Case;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0) {
        throw std::runtime_error(std::string(name) + " must be set");
    }
    return value;
}

// The cases that Node.js on Windows cannot take as the .exe takes them.
const std::map<std::string, std::string> notRun = {
    {"CtrlCInCommand",
     "its command is a helper that the Windows build makes beside the .exe, and the web build "
     "makes none"},
};

class NodeConsoleScreen : public testing::TestWithParam<Case> {};

TEST_P(NodeConsoleScreen, IsTheExpectedOne) {
    if (auto why = notRun.find(GetParam().name); why != notRun.end()) {
        GTEST_SKIP() << why->second;
    }
    // TARIH_WINDOWS_PROGRAM is node.exe: the command runs in its folder.
    process_runner::Command command =
        wine_console::wineCommand({variable("TARIH_WINDOWS_PROGRAM"), variable("TARIH_PROGRAM")});
    command.timeout = std::chrono::seconds(40);
    wine_console::ConsoleRun run =
        wine_console::runAtConsole(command, GetParam().steps, wine_console::Echo::ByWinesConsole);
    wine_console::expectConsoleRun(run, GetParam().lines, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Wine, NodeConsoleScreen,
                         testing::ValuesIn(console_cases::casesOn(console_cases::WineConsole)),
                         testing_support::byName);

} // namespace
} // namespace npm_tests
