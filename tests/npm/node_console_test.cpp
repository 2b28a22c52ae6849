// The npm package's program under Node's Windows build at wine's console:
// the cases of the Windows build's console table, run as
// `wine node.exe <the package's program>` on a pseudo-terminal, each screen
// compared with the one the user must see (tests/wine_console).
#include "tests/console_cases/console_cases.h"
#include "tests/support/case_names.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/dialogue_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const std::filesystem::path node = wine_console::windowsProgram();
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

// Whether wine's cmd.exe runs what follows || after a goto to a label that
// is not there, as Windows' does: npm's command shims on Windows
// (tarih-sorgu.cmd, which npx runs) start Node.js only so.
bool cmdRunsShims(const process_runner::TemporaryDirectory& directory) {
    directory.writeFile("shim.cmd", "@ECHO off\r\n"
                                    "goto #_undefined_# 2>NUL || echo ran\r\n");
    process_runner::Command command;
    command.argv = {"wine", "cmd.exe", "/d", "/s", "/c", "shim.cmd"};
    command.environment = process_runner::inheritedEnvironment();
    command.workingDirectory = directory.path();
    command.timeout = std::chrono::seconds(30);
    process_runner::Outcome outcome = process_runner::run(command, {});
    return outcome.out.find("ran") != std::string::npos;
}

// npx under wine: npm's npx (TARIH_NPX_CLI, its JavaScript) run by node.exe
// with the tarball, at wine's console, as on Windows.
TEST(NpxUnderWine, RunsTheDialogue) {
    process_runner::TemporaryDirectory directory;
    if (!cmdRunsShims(directory)) {
        GTEST_SKIP() << "wine's cmd.exe ends a batch file at a goto to a label that is not "
                        "there, where Windows' runs what follows ||, and npm's command shim "
                        "(tarih-sorgu.cmd), which npx runs, starts Node.js only that way";
    }
    const std::filesystem::path node = wine_console::windowsProgram();
    process_runner::Command command =
        wine_console::wineCommand({node.string(), variable("TARIH_NPX_CLI"), "--yes", "--no-audit",
                                   "--cache", (directory.path() / "cache").string(), "-p",
                                   variable("TARIH_NPM_TARBALL"), "tarih-sorgu"});
    std::string nodeFolder = "Z:" + node.parent_path().string();
    std::replace(nodeFolder.begin(), nodeFolder.end(), '/', '\\');
    command.environment["WINEPATH"] = nodeFolder;
    command.timeout = std::chrono::seconds(60);
    const Case& whole = console_cases::cases().front();
    wine_console::ConsoleRun run =
        wine_console::runAtConsole(command, whole.steps, wine_console::Echo::ByWinesConsole);
    wine_console::expectConsoleRun(run, whole.lines, whole.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Wine, NodeConsoleScreen,
                         testing::ValuesIn(console_cases::casesOn(console_cases::WineConsole)),
                         testing_support::byName);

} // namespace
} // namespace npm_tests
