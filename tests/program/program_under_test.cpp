// Starting the built program for the program-level tests, the dialogue's
// bytes, and the checks the tests share.
#include "tests/program/program_under_test.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace program_tests {

namespace {
// The emulator of a cross build, which its programs need to run at all.
#ifdef TARIH_BUILT_IN_LAUNCHER
constexpr const char* builtInLauncher = TARIH_BUILT_IN_LAUNCHER;
#else
constexpr const char* builtInLauncher = "";
#endif
} // namespace

// Each CR LF is written in front of a row or line, never after it, so the result ends at the last
// line's own bytes. With one question the tail is the last banner row, CR LF, CR LF, the question.
// Callers that expect a finished run add the closing CR LF themselves.
std::string afterBanner(const std::vector<std::string>& lines) {
    std::string bytes(bannerRows[0]);
    for (std::size_t row = 1; row < std::size(bannerRows); ++row) {
        bytes += "\r\n";
        bytes += bannerRows[row];
    }
    bytes += "\r\n"; // the empty line under the banner
    for (const std::string& line : lines) {
        bytes += "\r\n";
        bytes += line;
    }
    return bytes;
}

std::string completedRun(const std::vector<std::string>& lines, std::string_view sign,
                         std::string_view commandOutput) {
    std::vector<std::string> all = lines;
    all.push_back(resultLine(sign));
    all.emplace_back(pauseMessage);
    // The pause's message gets its CR LF here because afterBanner leaves the last line open. With
    // no command output, two CR LFs in a row follow the message. With "ran\n", the bytes after it
    // are CR LF, "ran\n", CR LF.
    return afterBanner(all) + "\r\n" + std::string(commandOutput) + "\r\n";
}

std::string completedRunWith(std::string_view commandOutput) {
    return completedRun({std::string(monthQuestion), std::string(dayQuestion)}, "Koc",
                        commandOutput);
}

namespace {
// The variable's value, or "" when it is not set.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing look the same to callers, so either one selects the
    // default.
    return value != nullptr ? value : "";
}
} // namespace

// The TARIH_ variables are read from the test's own environment, not from the one passed in, so a
// case can start the program with no variables at all and still find it.
process_runner::Command programCommand(process_runner::Environment environment) {
    process_runner::Command command;
    std::string launcher = variable("TARIH_LAUNCHER");
    if (launcher.empty()) {
        launcher = builtInLauncher;
    }
    std::string program = variable("TARIH_PROGRAM");
    if (program.empty()) {
        program = TARIH_PROGRAM_PATH;
    }
    // A case meant for the Windows build that would run something else would
    // pass or fail for the wrong program, so it stops here.
    const bool windowsProgram = program.ends_with(".exe");
    // Checked after the fallback above, so a launcher built in for a cross build satisfies it too.
    if (windowsProgram && launcher.empty()) {
        throw std::runtime_error("TARIH_PROGRAM names the Windows program " + program +
                                 ", and no TARIH_LAUNCHER (wine) runs it");
    }
    if (variable("TARIH_EXPECTED_PROGRAM") == "windows" && !windowsProgram) {
        throw std::runtime_error("TARIH_EXPECTED_PROGRAM is windows, and TARIH_PROGRAM names " +
                                 program + ", not a Windows program (.exe)");
    }
    if (!launcher.empty()) {
        // Splits at white space only and knows no quotes: "wine --flag" gives two arguments, and a
        // launcher path with a blank in it would be cut in two.
        std::istringstream words(launcher);
        for (std::string word; words >> word;) {
            command.argv.push_back(word);
        }
        command.timeout = std::chrono::seconds(60);
    }
    command.argv.push_back(program);
    command.environment = std::move(environment);
    return command;
}

bool isNodeJsForm() {
    std::string program = variable("TARIH_PROGRAM");
    return (program.empty() ? std::string(TARIH_PROGRAM_PATH) : program).ends_with(".js") ||
           variable("TARIH_WEB_FORM") == "node";
}

bool isPageForm() { return variable("TARIH_WEB_FORM") == "page"; }

// The checks run in order, so a terminal that is both non-canonical and has an end-of-line key is
// reported for the first reason.
std::string whyNodeJsFormCannotRead(const process_runner::TerminalMode& mode) {
    if (!isNodeJsForm()) {
        return "";
    }
    if (!mode.canonical) {
        return "the Node.js form cannot see that the terminal hands over keys as they come "
               "(Node.js reads no terminal settings), so it reads whole lines";
    }
    if (mode.endOfLine != 0 || mode.secondEndOfLine != 0) {
        return "the Node.js form cannot see the terminal's end-of-line key (Node.js reads no "
               "terminal settings), so only LF ends its line";
    }
    return "";
}

process_runner::Command fromShell(process_runner::Command program, const std::string& prelude) {
    // Copying the whole command keeps its environment, working directory and time limit; just the
    // arguments are replaced.
    process_runner::Command shell = program;
    // The prelude is joined directly to "$@", so a non-empty one must end with its own separator,
    // such as a semicolon or a line end. The exit status is saved at once because read sets $?
    // anew. At the end of input read leaves the variable empty, and the shell writes next=[].
    shell.argv = {"/bin/sh", "-c",
                  prelude + R"("$@"; status=$?; IFS= read -r next; printf 'next=[%s]' "$next"; )" +
                      "exit $status",
                  "sh"};
    // The "sh" before these becomes $0, so the program's own arguments start at $1 and "$@" is
    // exactly its command line.
    shell.argv.insert(shell.argv.end(), program.argv.begin(), program.argv.end());
    return shell;
}

std::string writeRecorder(const process_runner::TemporaryDirectory& directory) {
    std::string record = (directory.path() / recordedArgumentsFile).string();
    // The redirection truncates, so a second run replaces the first one's record. The file does
    // not exist until the recorder has run, which is how ranCommand tells that it never did.
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record + "'\n";
    return directory.writeFile("recorder", script, true).string();
}

// The recorder is written into the directory, so the directory member must stay declared before
// it: members are initialised in the order of their declaration.
RecorderSetUp::RecorderSetUp() : recorder(writeRecorder(directory)) {
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    // Set before programCommand takes its copy of the environment; a later change to this variable
    // would not reach the command.
    environment["COMSPEC"] = recorder;
    command = programCommand(environment);
    command.workingDirectory = directory.path();
}

namespace {

// What a report's message must be like, whatever its words: one line of
// printable lower-case text.
bool isMessageText(std::string_view message) {
    // Control bytes are refused, so a CR or LF inside the message fails, and with it a second
    // report after the first. Digits and punctuation pass. The test for empty is needed because
    // all_of is true for no bytes.
    return !message.empty() && std::ranges::all_of(message, [](unsigned char b) {
        return b >= 0x20 && b < 0x7f && (b < 'A' || b > 'Z');
    });
}

} // namespace

testing::AssertionResult isReport(const char* bytesExpression, const char* numberExpression,
                                  const char* statementExpression, std::string_view bytes,
                                  int number, std::string_view statement) {
    // For 6422 and "WRITE" the head is CR LF, "run-time error F6422: WRITE(CON)", CR LF, "- ".
    std::string head = "\r\nrun-time error F" + std::to_string(number);
    if (statement.empty()) {
        head += "\r\n- ";
    } else {
        head += ": " + std::string(statement) + "(CON)\r\n- ";
    }
    auto failure = [&](std::string_view why) {
        return testing::AssertionFailure()
               << bytesExpression << " is not the report of " << numberExpression << " (" << number
               << ") in " << statementExpression << " (" << why << ")\n"
               << "  actual:        \"" << testing_support::escaped(bytes) << "\"\n"
               << "  expected like: \"" << testing_support::escaped(head) << R"(<message>\r\n")";
    };
    if (bytes.substr(0, head.size()) != head) {
        return failure("its beginning differs");
    }
    // The size test keeps the message's length below from wrapping under zero. A message of no
    // bytes gets past here and is refused by isMessageText.
    if (bytes.size() < head.size() + 2 || bytes.substr(bytes.size() - 2) != "\r\n") {
        return failure("it does not end in CR LF");
    }
    std::string_view message = bytes.substr(head.size(), bytes.size() - head.size() - 2);
    if (!isMessageText(message)) {
        return failure("the message is not one line of lower-case text");
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult exitedWith(const char* outcomeExpression, const char* codeExpression,
                                    const process_runner::Outcome& outcome, int code) {
    // The exit code counts only when the run ended by itself in time.
    if (outcome.exited && !outcome.timedOut && outcome.exitCode == code) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << outcomeExpression << " ended with " << outcome.describe() << ", not with exit code "
           << codeExpression << " (" << code << ")\n"
           << "  stdout: \"" << testing_support::escaped(outcome.out) << "\"\n"
           << "  stderr: \"" << testing_support::escaped(outcome.err) << "\"";
}

testing::AssertionResult
ranCommand(const char* /*directoryExpression*/, const char* /*recorderExpression*/,
           const char* commandExpression, const process_runner::TemporaryDirectory& directory,
           const std::string& recorder, const std::optional<std::string>& command) {
    std::optional<std::string> recorded = directory.readFile(recordedArgumentsFile);
    // No command means the interpreter must not have run. An empty command is a different case: it
    // must have run, with an empty last argument.
    if (!command) {
        if (!recorded) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the interpreter ran: \"" << testing_support::escaped(*recorded) << "\"";
    }
    if (!recorded) {
        return testing::AssertionFailure() << "the interpreter did not run " << commandExpression;
    }
    // The recorder writes $0 and then each argument on its own line, so for the command "dir" the
    // file holds its path, "-c", "--" and "dir", each ended by LF.
    return sameBytes("recorded arguments", "expected arguments", *recorded,
                     recorder + "\n-c\n--\n" + *command + "\n");
}

} // namespace program_tests
