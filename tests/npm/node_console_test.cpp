// The npm package's program under Node's Windows build at wine's console:
// the cases of the Windows build's console table, run as
// `wine node.exe <the package's program>` on a pseudo-terminal, each screen
// compared with the one the user must see (tests/wine_console).
#include "tests/console_cases/console_cases.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The case's text with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Ctrl-C in the pause's command: the .exe's case runs a helper that the
// Windows build makes beside it, which the web build does not make. Here
// the same waiting is a script of Node's, beside node.exe, where the
// command runs: it writes "started" once it runs, then waits 9 s.
Case withNodeWaiting(Case test, const std::filesystem::path& nodeFolder) {
    const std::string waiting = "node.exe wait_for_interrupt.js";
    std::ofstream(nodeFolder / "wait_for_interrupt.js")
        << "process.stdout.write('started\\r\\n');\n"
           "setTimeout(function() { process.stdout.write('late\\r\\n'); }, 9000);\n";
    const std::string helper = test.steps[2].keys.substr(0, test.steps[2].keys.size() - 1);
    for (console_cases::Step& step : test.steps) {
        step.keys = replaced(step.keys, helper, waiting);
    }
    for (std::string& line : test.lines) {
        line = replaced(line, helper, waiting);
    }
    return test;
}

class NodeConsoleScreen : public testing::TestWithParam<Case> {};

TEST_P(NodeConsoleScreen, IsTheExpectedOne) {
    // TARIH_WINDOWS_PROGRAM is node.exe: the command runs in its folder.
    const std::filesystem::path node = variable("TARIH_WINDOWS_PROGRAM");
    const Case test = GetParam().name == "CtrlCInCommand"
                          ? withNodeWaiting(GetParam(), node.parent_path())
                          : GetParam();
    process_runner::Command command =
        wine_console::wineCommand({node.string(), variable("TARIH_PROGRAM")});
    command.timeout = std::chrono::seconds(40);
    wine_console::ConsoleRun run =
        wine_console::runAtConsole(command, test.steps, wine_console::Echo::ByWinesConsole);
    wine_console::expectConsoleRun(run, test.lines, test.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Wine, NodeConsoleScreen,
                         testing::ValuesIn(console_cases::casesOn(console_cases::WineConsole)),
                         testing_support::byName);

} // namespace
} // namespace npm_tests
