// Running a program at a user's terminal, step by step. See
// console_session.h.
#include "tests/wine_console/console_session.h"

#include "tests/support/escaped_bytes.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace wine_console {

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

} // namespace

std::string withoutWineComplaints(const std::string& bytes, std::string* complaints) {
    static constexpr std::string_view start = "wine client error:";
    std::string kept;
    std::size_t from = 0;
    for (std::size_t at = bytes.find(start); at != std::string::npos;
         at = bytes.find(start, from)) {
        kept.append(bytes, from, at - from);
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        if (complaints != nullptr) {
            complaints->append(bytes, at, end - at);
        }
        from = end;
    }
    kept.append(bytes.substr(from));
    return kept;
}

process_runner::Environment userEnvironment() {
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["TERM"] = "xterm";
    return environment;
}

std::filesystem::path windowsProgram() {
    const char* program = std::getenv("TARIH_WINDOWS_PROGRAM");
    if (program == nullptr || *program == 0) {
        throw std::runtime_error("TARIH_WINDOWS_PROGRAM must name the Windows build");
    }
    return program;
}

process_runner::Command wineCommand(std::vector<std::string> arguments) {
    process_runner::Command command;
    command.argv = {"wine"};
    command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
    command.environment = userEnvironment();
    command.workingDirectory = windowsProgram().parent_path();
    command.timeout = std::chrono::seconds(20);
    return command;
}

ConsoleRun runAtConsole(const process_runner::Command& command, const std::vector<Step>& steps,
                        Echo echo) {
    process_runner::TerminalSession session(
        command, process_runner::UserTerminal{screenRows, screenColumns});
    ConsoleRun run;
    const bool underWine = echo == Echo::ByWinesConsole;
    auto screenOf = [&](const std::string& bytes, std::string* complaints) {
        return render(underWine ? withoutWineComplaints(bytes, complaints) : bytes);
    };
    std::string whenTyped; // the screen up to the cursor when the last keys went
    for (const Step& step : steps) {
        const std::size_t before = occurrences(whenTyped, step.shown);
        // A step waits as long as the command's time limit leaves, so that a
        // slow machine only makes a run slower; a screen that never comes
        // fails the case at that limit, before ctest's own.
        bool shown = session.waitUntil([&](const std::string& output) {
            if (underWine && session.echoes()) {
                return false;
            }
            whenTyped = screenOf(output, nullptr).upToCursor();
            return whenTyped.ends_with(step.shown) && occurrences(whenTyped, step.shown) > before;
        });
        if (!shown) {
            // The program is ended with the session; it has not ended by itself.
            run.stalled = "the screen never showed \"" + testing_support::escaped(step.shown) +
                          "\" before the keys \"" + testing_support::escaped(step.keys) + "\"";
            run.outcome.out = session.output();
            run.screen = screenOf(run.outcome.out, &run.wineComplaints);
            return run;
        }
        session.type(step.keys);
    }
    run.outcome = session.finish();
    run.screen = screenOf(run.outcome.out, &run.wineComplaints);
    return run;
}

} // namespace wine_console
