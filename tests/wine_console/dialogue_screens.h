// The screens of the dialogue as the user sees them at a console: the
// banner, then the lines below it, built from the dialogue's own texts; and
// the check of a run at a console against one.
#pragma once

#include "tests/console_cases/console_cases.h"
#include "tests/program/program_under_test.h"
#include "tests/wine_console/console_session.h"
#include "tests/wine_console/terminal_screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace wine_console {

using console_cases::Lines;
using console_cases::readReport;
using console_cases::operator+;
using program_tests::lettersOf;
using program_tests::resultLine;

// The screen of the banner, its empty line and then the lines, the cursor at
// the end of the last.
Screen dialogueScreen(const Lines& lines);

// The run came through every step, showed the dialogue's screen with the
// lines, and ended with the exit code. A failure also shows the bytes that
// the terminal received.
void expectConsoleRun(const ConsoleRun& run, const Lines& lines, int exitCode);

} // namespace wine_console
