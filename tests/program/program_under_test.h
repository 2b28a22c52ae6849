// What the program-level tests share: how the built program is started, the
// bytes its dialogue writes, a stand-in command interpreter that records how
// it was called, and checks that show differing bytes escaped.
#pragma once

#include "tests/support/dialogue_texts.h"
#include "tests/support/process_runner.h"
#include "tests/support/same_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace process_runner {
// How a failing case's parameters show in gtest's messages.
inline void PrintTo(InputFrom from, std::ostream* out) {
    *out << (from == InputFrom::File ? "file" : from == InputFrom::Pipe ? "pipe" : "other");
}
// The part of a case's name that says how its input comes (see case_names.h).
inline std::string nameOf(InputFrom from) {
    return from == InputFrom::File ? "File" : from == InputFrom::Pipe ? "Pipe" : "Other";
}
} // namespace process_runner

namespace program_tests {

// The dialogue's texts, as a user sees them.
using dialogue_texts::bannerRows;
using dialogue_texts::dayQuestion;
using dialogue_texts::monthQuestion;
using dialogue_texts::pauseMessage;
inline constexpr std::string_view monthError = dialogue_texts::wrongMonth;
inline constexpr std::string_view dayError = dialogue_texts::wrongDay;

// The banner and its empty line, then each of the lines with the CR LF that
// ends the line before it. Nothing follows the last line.
std::string afterBanner(const std::vector<std::string>& lines);

using dialogue_texts::resultLine;

// Standard output of a run that reaches its end: the banner, the lines, the
// result line, the pause's message with its CR LF, what the pause's command
// wrote, and the CR LF of the end of the run.
std::string completedRun(const std::vector<std::string>& lines, std::string_view sign,
                         std::string_view commandOutput = "");

// The same for month 3 and day 25 (Koc), typed once each.
std::string completedRunWith(std::string_view commandOutput);

using dialogue_texts::lettersOf;

// The command that starts the program: $TARIH_LAUNCHER (split at blanks,
// for example "wine"), or in a cross build the emulator that the build runs
// its programs with, in front of $TARIH_PROGRAM, or of the program built
// with these tests. A generous time limit when a launcher is used. Throws
// std::runtime_error, which fails the test, for a Windows program (.exe)
// without a launcher, and when TARIH_EXPECTED_PROGRAM is "windows" and the
// program is not one.
process_runner::Command
programCommand(process_runner::Environment environment = process_runner::inheritedEnvironment());

// The program run from sh, which then reads one more line from the same
// input and writes it as next=[...]: what the program left unread at a
// terminal is what the shell would run next. The program's exit code is the
// shell's. The prelude runs in the shell first (a trap, say).
process_runner::Command fromShell(process_runner::Command program, const std::string& prelude = "");

// Whether the program under test is the WebAssembly program's Node.js form
// (a .js file, run by node, or the npm package's command, which
// TARIH_WEB_FORM "node" names), whose streams are what Node.js makes of them.
bool isNodeJsForm();

// Whether the program under test is the page's form, run at a stand-in for
// the page's terminal (TARIH_WEB_FORM is "page"): a page has no command
// interpreter, so the closing pause runs nothing.
bool isPageForm();

// Why the Node.js form cannot be tested at a terminal set so, or "" when
// it can. Node.js reads a terminal without poll(2) and without its settings
// (termios), so it reads one in canonical mode with no end-of-line key.
std::string whyNodeJsFormCannotRead(const process_runner::TerminalMode& mode);

// Writes an executable script "recorder" into the directory that, when run,
// writes the path it was started by and each of its arguments, one a line,
// to the file recordedArgumentsFile in the same directory. Returns its path.
std::string writeRecorder(const process_runner::TemporaryDirectory& directory);
inline constexpr const char* recordedArgumentsFile = "argv.txt";

// A fresh working directory with the recorder in it, and the command that
// starts the program there with COMSPEC naming the recorder.
struct RecorderSetUp {
    RecorderSetUp();
    process_runner::TemporaryDirectory directory;
    std::string recorder;
    process_runner::Command command;
};

// The recorder ran with [recorder, "-c", "--", command] when a command is given,
// and not at all when none is.
testing::AssertionResult ranCommand(const char* directoryExpression, const char* recorderExpression,
                                    const char* commandExpression,
                                    const process_runner::TemporaryDirectory& directory,
                                    const std::string& recorder,
                                    const std::optional<std::string>& command);

// The bytes equal, or a failure that says where they part.
using testing_support::sameBytes;

// The bytes are exactly one run-time error report for the number and the
// statement ("READ", "WRITE", or "" for one outside a data transfer):
// "\r\nrun-time error F<number>: READ(CON)\r\n- <message>\r\n", or for ""
// "\r\nrun-time error F<number>\r\n- <message>\r\n". The message may be any
// non-empty printable lower-case text.
testing::AssertionResult isReport(const char* bytesExpression, const char* numberExpression,
                                  const char* statementExpression, std::string_view bytes,
                                  int number, std::string_view statement);

// The run ended by itself, in time, with the exit code.
testing::AssertionResult exitedWith(const char* outcomeExpression, const char* codeExpression,
                                    const process_runner::Outcome& outcome, int code);

} // namespace program_tests
