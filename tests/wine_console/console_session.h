// A program run at a user's terminal as a user runs it: each line is typed
// when the screen shows that the program waits for it, and what the terminal
// received is rendered as the screen the user sees at the end.
#pragma once

#include "tests/console_cases/console_cases.h"
#include "tests/support/process_runner.h"
#include "tests/wine_console/terminal_screen.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wine_console {

// What the screen shows before the keys are typed (console_cases.h).
using console_cases::Step;

struct ConsoleRun {
    process_runner::Outcome outcome; // out: every byte the terminal received
    Screen screen;
    std::string stalled; // empty, or the step whose screen never came
    // What wine wrote about itself on the terminal, left out of the screen
    // (see runAtConsole); empty as a rule.
    std::string wineComplaints;
};

// The bytes without the lines that wine's run-time writes about itself
// (see runAtConsole), which go to `complaints` when it is not null.
std::string withoutWineComplaints(const std::string& bytes, std::string* complaints);

// The environment of a user at that terminal: the few variables a program
// needs to start (process_runner::inheritedEnvironment) and TERM.
process_runner::Environment userEnvironment();

// The Windows build that TARIH_WINDOWS_PROGRAM names (the wine entries set
// it); throws, and so fails the case, when it names none.
std::filesystem::path windowsProgram();

// A command run under wine, as `wine <arguments>`, from the Windows build's
// folder, at a user's terminal, with the time limit of a wine run.
process_runner::Command wineCommand(std::vector<std::string> arguments);

// Who echoes the keys: the terminal, whose settings stand, or wine's
// console, which takes the terminal when it first reads; keys typed before
// that would be echoed and read by the terminal's own rules.
enum class Echo { ByTheTerminal, ByWinesConsole };

// Runs the command through the steps. The whole run, every step's wait
// included, has the command's time limit; a step whose screen has not come
// by then is the run's `stalled`.
//
// Under wine (Echo::ByWinesConsole) the lines that wine's own run-time
// writes about itself are left out of the screen: when a process ends while
// one of its threads is still talking to wine's server (the thread that a
// Ctrl-C brings, which wine makes just as the key ends the process, say),
// that thread reports "wine client error:<thread>: <call>: <reason>" on the
// process's own standard error, which is the terminal, beside the console
// that wine draws there. Such a line is none of the program's bytes.
ConsoleRun runAtConsole(const process_runner::Command& command, const std::vector<Step>& steps,
                        Echo echo);

} // namespace wine_console
