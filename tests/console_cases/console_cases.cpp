// The table of the console cases. See console_cases.h.
#include "tests/console_cases/console_cases.h"

#include "console/error_catalogue.h"
#include "tests/support/dialogue_texts.h"

namespace console_cases {

Lines operator+(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Lines readReport(int number) {
    return {"", "run-time error F" + std::to_string(number) + ": READ(CON)",
            "- " + std::string(console::errorMessage(number))};
}

namespace {

using dialogue_texts::lettersOf;
using dialogue_texts::resultLine;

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
// Keys that a terminal sends as bytes of their own.
const std::string backspace = "\x7f";
const std::string ctrlZ = "\x1a";
const std::string ctrlU = "\x15";
const std::string escape = "\x1b";
// Turkish letters, as UTF-8.
const std::string sCedilla = "\xc5\x9f";
const std::string gBreve = "\xc4\x9f";
const std::string uUmlaut = "\xc3\xbc";

constexpr unsigned everywhere = WineConsole | LinuxTerminal | Browser;

// Typed lines are kept off the exact width of a row (80, 160): wine's
// console moves the cursor one row lower after a line that fills its rows,
// where a terminal leaves it at the end of the last.
const std::string digits130 = std::string(129, '0') + "3"; // rows of 80 and 50
const std::string digits131 = std::string(130, '0') + "3"; // rows of 80 and 51
const std::string reply126 = "echo " + lettersOf(121);     // fits: runs
const std::string reply127 = "echo " + lettersOf(122);     // does not fit: runs nothing
const std::string reply128 = "echo " + lettersOf(123);     // fills the request: runs nothing
const std::string reply129 = "echo " + lettersOf(124);
const std::string reply150 = "echo " + lettersOf(145);
// Writes "started" once it runs, then waits about 9 s, far longer than the
// key takes (tests/wine/wait_for_interrupt.cpp, beside the program).
const std::string waitingCommand = R"(tests\wine\target\wait_for_interrupt.exe)";

// The end of the run on a whole dialogue with month 3 and day 25: the
// result, the pause's message and what was typed there.
Lines koc(const Lines& atThePause) { return Lines{resultLine("Koc"), P} + atThePause; }

// Under wine a run that ends at the pause ends with exit code 0; Ctrl-C too,
// because wine 8 ends the process with 0 (Windows gives 0xC000013A). The
// page ends a run on Ctrl-C with the code of a program that the user
// interrupted, 130.
std::vector<Case> table() {
    return {
        {"WholeRun",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", "", ""}),
         0,
         everywhere},
        {"RejectedValues",
         {{Q1n, "0\r"},
          {E1n, "13\r"},
          {E1n, "-5\r"},
          {E1n, "4\r"},
          {Q2n, "31\r"},
          {E2n, "0\r"},
          {E2n, "30\r"},
          {Pn, "\r"}},
         {Q1, "0", E1, "13", E1, "-5", E1, "4", Q2, "31", E2, "0", E2, "30", resultLine("Boga"), P,
          "", "", ""},
         0,
         everywhere},
        {"NullValues",
         {{Q1n, ",\r"},
          {E1n, "/\r"},
          {E1n, "3* 7\r"},
          {E1n, "2\r"},
          {Q2n, ", 5\r"},
          {E2n, "29\r"},
          {Pn, "\r"}},
         {Q1, ",", E1, "/", E1, "3* 7", E1, "2", Q2, ", 5", E2, "29", resultLine("Balik"), P, "",
          "", ""},
         0,
         everywhere},
        // Typed together: the program writes nothing for a blank line.
        {"BlankLines",
         {{Q1n, "\r   \r3\r"}, {Q2n, "\r25\r"}, {Pn, "\r"}},
         Lines{Q1, "", "", "3", Q2, "", "25"} + koc({"", "", ""}),
         0,
         everywhere},
        // wine's console and the page echo a tab as ^I; the line is still a
        // blank one.
        {"LineOfTabsAndBlanks",
         {{Q1n, "\t \t\r3\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
         Lines{Q1, "^I ^I", "3", Q2, "25"} + koc({"", "", ""}),
         0,
         WineConsole | Browser},
        // The line end typed has ended the READ's line: no line end follows
        // the report.
        {"ValueEndedByLineEnd",
         {{Q1n, "abc\r"}},
         Lines{Q1, "abc"} + readReport(6101) + Lines{""},
         1,
         everywhere},
        // A blank ends the value before the line end: the end of the run
        // ends the open line after the report.
        {"ValueEndedByBlank",
         {{Q1n, "abc 5\r"}},
         Lines{Q1, "abc 5"} + readReport(6101) + Lines{"", ""},
         1,
         everywhere},
        {"Line130Characters",
         {{Q1n, digits130 + "\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
         Lines{Q1, digits130, Q2, "25"} + koc({"", "", ""}),
         0,
         everywhere},
        {"Line131Characters",
         {{Q1n, digits131 + "\r"}},
         Lines{Q1, digits131} + readReport(6407) + Lines{"", ""},
         1,
         everywhere},
        {"CtrlZThenEnter",
         {{Q1n, "\x1a\r"}},
         Lines{Q1, "^Z"} + readReport(6501) + Lines{"", ""},
         1,
         everywhere},
        {"LineEndingInCtrlZ",
         {{Q1n, "12\x1a\r"}},
         Lines{Q1, "12^Z"} + readReport(6501) + Lines{"", ""},
         1,
         everywhere},
        // The end of input at the start of a line echoes nothing.
        {"CtrlDAtMonth",
         {{Q1n, "\x04"}},
         Lines{Q1} + readReport(6501) + Lines{"", ""},
         1,
         LinuxTerminal | Browser},
        // At the pause it is an empty reply.
        {"CtrlDAtThePause",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, "\x04"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", ""}),
         0,
         LinuxTerminal | Browser},
        // Backspace on an empty line erases nothing.
        {"BackspaceEditing",
         {{Q1n, backspace + "4" + backspace + "3\r"},
          {Q2n, "2x" + backspace + "5\r"},
          {Pn, "ab" + backspace + backspace + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", "", ""}),
         0,
         everywhere},
        // The echo of Ctrl-Z takes two cells, and Backspace erases both.
        {"BackspaceOverCtrlZ",
         {{Q1n, "1" + ctrlZ + backspace + "2\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
         {Q1, "12", Q2, "25", resultLine("Oglak"), P, "", "", ""},
         0,
         WineConsole | Browser},
        // Erased back over the start of the row below the first.
        {"BackspaceAcrossRows",
         {{Q1n, std::string(79, '0') + "12" + backspace + backspace + backspace + "3\r"},
          {Q2n, "25\r"},
          {Pn, "\r"}},
         Lines{Q1, std::string(78, '0') + "3", Q2, "25"} + koc({"", "", ""}),
         0,
         WineConsole | Browser},
        // The page's line erase: Ctrl-U, as at a Linux terminal, and Esc, as
        // at a Windows console, take back the whole line typed so far.
        {"CtrlUErasesTheLine",
         {{Q1n, "99" + ctrlU + "3\r"}, {Q2n, "2" + ctrlZ + ctrlU + "25\r"}, {Pn, "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", "", ""}),
         0,
         Browser},
        {"EscErasesTheLine",
         {{Q1n, "12" + escape + "3\r"}, {Q2n, "25\r"}, {Pn, "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", "", ""}),
         0,
         Browser},
        // A line is bytes, and the page's are ASCII: a key outside it gives
        // none and shows nothing.
        {"KeysOutsideAsciiIgnored",
         {{Q1n, sCedilla + "3" + gBreve + "\r"}, {Q2n, "2" + uUmlaut + "5\r"}, {Pn, "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"", "", ""}),
         0,
         Browser},
        {"CommandAtThePause",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, "echo hi\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({"echo hi", "hi", "", ""}),
         0,
         everywhere,
         Lines{Q1, "3", Q2, "25"} + koc({"echo hi", "", ""}),
         std::nullopt,
         "echo hi"},
        {"ReplyOf126Characters",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply126 + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({reply126, lettersOf(121), "", ""}),
         0,
         everywhere,
         Lines{Q1, "3", Q2, "25"} + koc({reply126, "", ""}),
         std::nullopt,
         reply126},
        {"ReplyOf127Characters",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply127 + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({reply127, "", ""}),
         0,
         everywhere},
        {"ReplyOf128Characters",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply128 + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({reply128, "", ""}),
         0,
         everywhere},
        {"ReplyOf129Characters",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply129 + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({reply129, "", ""}),
         0,
         everywhere},
        {"ReplyOf150Characters",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, reply150 + "\r"}},
         Lines{Q1, "3", Q2, "25"} + koc({reply150, "", ""}),
         0,
         everywhere},
        // Nothing shows after the READ's line end: no report, no line end of
        // the end of the run. The page echoes the key as ^C, as a Linux
        // terminal does, and nothing after it.
        {"CtrlCAtMonth", {{Q1n, "\x03"}}, {Q1, ""}, 0, WineConsole | Browser, Lines{Q1, "^C"}, 130},
        {"CtrlCAtDay",
         {{Q1n, "3\r"}, {Q2n, "\x03"}},
         {Q1, "3", Q2, ""},
         0,
         WineConsole | Browser,
         Lines{Q1, "3", Q2, "^C"},
         130},
        // Ctrl-C while the pause's command runs ends the command, and wine's
        // cmd.exe with it or after it; the program lives on and ends its run
        // as usual, with the line end of the end of the run. The key is typed
        // once the command itself shows that it runs.
        {"CtrlCInCommand",
         {{Q1n, "3\r"}, {Q2n, "25\r"}, {Pn, waitingCommand + "\r"}, {"started\n", "\x03"}},
         Lines{Q1, "3", Q2, "25"} + koc({waitingCommand, "started", "", ""}),
         0,
         WineConsole},
    };
}

} // namespace

const std::vector<Case>& cases() {
    static const std::vector<Case> all = table();
    return all;
}

std::vector<Case> casesOn(Layer layer) {
    std::vector<Case> on;
    for (const Case& test : cases()) {
        if ((test.layers & layer) != 0) {
            on.push_back(test);
        }
    }
    return on;
}

} // namespace console_cases
