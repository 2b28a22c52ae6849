// The Windows build at a console under wine, compared screen by screen with
// what the user must see. Plain "wine tarih_sorgu.exe" on a pseudo-terminal
// runs wine's own console there: the standard handles are character devices,
// one ReadFile gives one typed line with CR LF, and wine's console echoes the
// keys. The same table runs the Linux build at the same terminal (suite
// Linux) for the cases that look the same there, which shows that the
// expected screens are those of the program whose bytes the terminal tests
// check exactly.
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
const std::string E1(dialogue_texts::wrongMonth);
const std::string Q2(dialogue_texts::dayQuestion);
const std::string E2(dialogue_texts::wrongDay);
const std::string P(dialogue_texts::pauseMessage);
// Each waits for the line and for the cursor below it: the READ and the
// pause end the line before they read.
const std::string Q1n = Q1 + "\n";
const std::string E1n = E1 + "\n";
const std::string Q2n = Q2 + "\n";
const std::string E2n = E2 + "\n";
const std::string Pn = P + "\n";

enum class Seen { Alike, OnlyUnderWine };

struct ConsoleCase {
    const char* name;
    friend void PrintTo(const ConsoleCase& test, std::ostream* out) { *out << test.name; }
    std::vector<Step> steps;
    Lines lines; // below the banner; the cursor stands at the end of the last
    int exitCode;
    Seen seen;
};

// Typed lines are kept off the exact width of a row (80, 160): wine's
// console moves the cursor one row lower after a line that fills its rows,
// where a terminal leaves it at the end of the last.
const std::string digits130 = std::string(129, '0') + "3"; // rows of 80 and 50
const std::string digits131 = std::string(130, '0') + "3"; // rows of 80 and 51
const std::string reply126 = "echo " + lettersOf(121);     // fits: runs
const std::string reply127 = "echo " + lettersOf(122);     // does not fit: runs nothing
const std::string reply150 = "echo " + lettersOf(145);
// Writes "started", then waits about 9 s, far longer than the key takes.
const std::string waitingCommand = "echo started& ping -n 10 127.0.0.1 >nul& echo late";

// Under wine a run that ends at the pause ends with exit code 0; Ctrl-C too,
// because wine 8 ends the process with 0 (Windows gives 0xC000013A).
const ConsoleCase consoleCases[] = {
    {"WholeRun",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, "", "", ""},
     0,
     Seen::Alike},
    {"RejectedValues",
     {{Q1n, "0\r"},
      {E1n, "13\r"},
      {E1n, "-5\r"},
      {E1n, "4\r"},
      {Q2n, "31\r"},
      {E2n, "0\r"},
      {E2n, "30\r"},
      {Pn, "\r"}},
     {Q1, "0", E1, "13", E1, "-5", E1, "4", Q2, "31", E2, "0", E2, "30", resultLine("Boga"), P, "",
      "", ""},
     0,
     Seen::Alike},
    {"NullValues",
     {{Q1n, ",\r"},
      {E1n, "/\r"},
      {E1n, "3* 7\r"},
      {E1n, "2\r"},
      {Q2n, ", 5\r"},
      {E2n, "29\r"},
      {Pn, "\r"}},
     {Q1, ",", E1, "/", E1, "3* 7", E1, "2", Q2, ", 5", E2, "29", resultLine("Balik"), P, "", "",
      ""},
     0,
     Seen::Alike},
    // Typed together: the program writes nothing for a blank line.
    {"BlankLines",
     {{Q1n, "\r   \r3\r"}, {Q2n, "\r25\r"}, {Pn, "\r"}},
     {Q1, "", "", "3", Q2, "", "25", resultLine("Koc"), P, "", "", ""},
     0,
     Seen::Alike},
    // wine's console echoes a tab as ^I; the line is still a blank one.
    {"LineOfTabsAndBlanks",
     {{Q1n, "\t \t\r3\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
     {Q1, "^I ^I", "3", Q2, "25", resultLine("Koc"), P, "", "", ""},
     0,
     Seen::OnlyUnderWine},
    // The line end typed has ended the READ's line: no line end follows
    // the report.
    {"ValueEndedByLineEnd",
     {{Q1n, "abc\r"}},
     Lines{Q1, "abc"} + readReport(6101) + Lines{""},
     1,
     Seen::Alike},
    // A blank ends the value before the line end: the end of the run ends
    // the open line after the report.
    {"ValueEndedByBlank",
     {{Q1n, "abc 5\r"}},
     Lines{Q1, "abc 5"} + readReport(6101) + Lines{"", ""},
     1,
     Seen::Alike},
    {"Line130Characters",
     {{Q1n, digits130 + "\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
     {Q1, digits130, Q2, "25", resultLine("Koc"), P, "", "", ""},
     0,
     Seen::Alike},
    {"Line131Characters",
     {{Q1n, digits131 + "\r"}},
     Lines{Q1, digits131} + readReport(6407) + Lines{"", ""},
     1,
     Seen::Alike},
    {"CtrlZThenEnter",
     {{Q1n, "\x1a\r"}},
     Lines{Q1, "^Z"} + readReport(6501) + Lines{"", ""},
     1,
     Seen::Alike},
    {"LineEndingInCtrlZ",
     {{Q1n, "12\x1a\r"}},
     Lines{Q1, "12^Z"} + readReport(6501) + Lines{"", ""},
     1,
     Seen::Alike},
    {"CommandAtThePause",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, "echo hi\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, "echo hi", "hi", "", ""},
     0,
     Seen::Alike},
    {"ReplyOf126Characters",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply126 + "\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, reply126, lettersOf(121), "", ""},
     0,
     Seen::Alike},
    {"ReplyOf127Characters",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply127 + "\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, reply127, "", ""},
     0,
     Seen::Alike},
    {"ReplyOf150Characters",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply150 + "\r"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, reply150, "", ""},
     0,
     Seen::Alike},
    // Nothing shows after the READ's line end: no report, no line end of
    // the end of the run. (A Linux terminal echoes the key as ^C.)
    {"CtrlCAtMonth", {{Q1n, "\x03"}}, {Q1, ""}, 0, Seen::OnlyUnderWine},
    {"CtrlCAtDay", {{Q1n, "3\r"}, {Q2n, "\x03"}}, {Q1, "3", Q2, ""}, 0, Seen::OnlyUnderWine},
    // Ctrl-C while the pause's command runs ends wine's cmd.exe, and with it
    // its ping; the program lives on and ends its run as usual, with the
    // line end of the end of the run.
    {"CtrlCInCommand",
     {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, waitingCommand + "\r"}, {"started\n", "\x03"}},
     {Q1, "3", Q2, "25", resultLine("Koc"), P, waitingCommand, "started", "", ""},
     0,
     Seen::OnlyUnderWine},
};

std::vector<ConsoleCase> casesSeen(bool underWine) {
    std::vector<ConsoleCase> cases;
    for (const ConsoleCase& test : consoleCases) {
        if (underWine || test.seen == Seen::Alike) {
            cases.push_back(test);
        }
    }
    return cases;
}

class ConsoleScreen : public testing::TestWithParam<ConsoleCase> {};

class WineConsoleScreen : public ConsoleScreen {};

TEST_P(WineConsoleScreen, IsTheExpectedOne) {
    process_runner::Command command = wineCommand({windowsProgram().string()});
    ConsoleRun run = runAtConsole(command, GetParam().steps, Echo::ByWinesConsole);
    expectConsoleRun(run, GetParam().lines, GetParam().exitCode);
}

class LinuxConsoleScreen : public ConsoleScreen {};

TEST_P(LinuxConsoleScreen, IsTheExpectedOne) {
    process_runner::Command command = program_tests::programCommand(userEnvironment());
    ConsoleRun run = runAtConsole(command, GetParam().steps, Echo::ByTheTerminal);
    expectConsoleRun(run, GetParam().lines, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineConsoleScreen, testing::ValuesIn(casesSeen(true)),
                         testing_support::byName);
INSTANTIATE_TEST_SUITE_P(Linux, LinuxConsoleScreen, testing::ValuesIn(casesSeen(false)),
                         testing_support::byName);

} // namespace
} // namespace wine_console
