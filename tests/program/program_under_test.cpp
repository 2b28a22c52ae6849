// Starting the built program for the program-level tests, the dialogue's
// bytes, and the checks the tests share.
#include "tests/program/program_under_test.h"

#include <cstdlib>
#include <sstream>

namespace program_tests {

using testing_support::escaped;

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

std::string completedRun(const std::vector<std::string>& lines, std::string_view sign) {
    std::vector<std::string> all = lines;
    all.push_back("Burcunuz " + std::string(sign) + ".");
    all.emplace_back(pauseMessage);
    return afterBanner(all) + "\r\n" + "\r\n";
}

process_runner::Command programCommand(process_runner::Environment environment) {
    process_runner::Command command;
    const char* launcher = std::getenv("TARIH_LAUNCHER");
    if (launcher != nullptr && *launcher != 0) {
        std::istringstream words(launcher);
        for (std::string word; words >> word;) {
            command.argv.push_back(word);
        }
        command.timeout = std::chrono::seconds(60);
    }
    const char* program = std::getenv("TARIH_PROGRAM");
    command.argv.emplace_back(program != nullptr && *program != 0 ? program : TARIH_PROGRAM_PATH);
    command.environment = std::move(environment);
    return command;
}

std::string writeRecorder(const process_runner::TemporaryDirectory& directory) {
    std::string record = (directory.path() / recordedArgumentsFile).string();
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record + "'\n";
    return directory.writeFile("recorder", script, true).string();
}

RecorderSetUp::RecorderSetUp() : recorder(writeRecorder(directory)) {
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["COMSPEC"] = recorder;
    command = programCommand(environment);
    command.workingDirectory = directory.path();
}

testing::AssertionResult sameBytes(const char* actualExpression, const char* expectedExpression,
                                   std::string_view actual, std::string_view expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    return testing::AssertionFailure()
           << actualExpression << " differs from " << expectedExpression << " at byte " << at
           << " (lengths " << actual.size() << " and " << expected.size() << ")\n"
           << "  actual:   \"" << testing_support::escaped(actual) << "\"\n"
           << "  expected: \"" << testing_support::escaped(expected) << "\"";
}

namespace {

// What a report's message must be like, whatever its words: one line of
// printable lower-case text.
bool isMessageText(std::string_view message) {
    if (message.empty()) {
        return false;
    }
    for (unsigned char b : message) {
        if (b < 0x20 || b >= 0x7f || (b >= 'A' && b <= 'Z')) {
            return false;
        }
    }
    return true;
}

} // namespace

testing::AssertionResult isReport(const char* bytesExpression, const char* numberExpression,
                                  const char* statementExpression, std::string_view bytes,
                                  int number, std::string_view statement) {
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
               << "  expected like: \"" << testing_support::escaped(head) << "<message>\\r\\n\"";
    };
    if (bytes.substr(0, head.size()) != head) {
        return failure("its beginning differs");
    }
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
    return sameBytes("recorded arguments", "expected arguments", *recorded,
                     recorder + "\n-c\n" + *command + "\n");
}

} // namespace program_tests
