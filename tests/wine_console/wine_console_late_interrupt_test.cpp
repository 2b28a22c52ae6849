// The Windows build under wine, its input at wine's console on a
// pseudo-terminal and its output on a pipe, when Ctrl-C comes after the
// pause's command has ended. The console hands a key to each process on it
// on a thread of its own, so the program may get its share of the key that
// ended its command only after the command, while it ends its run; it has
// left the key to the command and still does, and so ends its run as usual:
// with the line end of the end of the run, and exit code 0.
//
// The command (tests/wine/late_interrupt.cpp) raises Ctrl-C on the console
// once it has itself ended. The program's output pipe, of one page, is
// filled by the test before the command is typed, so that the program,
// once the command has ended, waits in the write of that last line end
// until the key has come; only then is the pipe read. Each run is made
// again and again, and every one must end so.
#include "tests/program/program_under_test.h"
#include "tests/support/escaped_bytes.h"
#include "tests/wine_console/console_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace wine_console {
namespace {

using process_runner::Clock;
using process_runner::Descriptor;

// A file that the command makes beside the program, where it runs, and
// that goes with the object: named for this process and the run, so that
// runs at the same time do not share it, and short, so that the command's
// line fits the pause's reply wherever the build is.
class CommandsFile {
  public:
    explicit CommandsFile(int run)
        : name_("late_interrupt_" + std::to_string(::getpid()) + "_" + std::to_string(run)),
          path_(windowsProgram().parent_path() / name_) {
        std::filesystem::remove(path_);
    }
    ~CommandsFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    CommandsFile(const CommandsFile&) = delete;
    CommandsFile& operator=(const CommandsFile&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool exists() const { return std::filesystem::exists(path_); }

  private:
    std::string name_;
    std::filesystem::path path_;
};

// The ends of a run whose console is a pseudo-terminal and whose standard
// output is a pipe of one page: the test's, and the program's, which it
// gets at its start.
struct ConsoleInputStreams {
    ConsoleInputStreams() {
        int master = -1;
        int slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            process_runner::fail("openpty");
        }
        terminal.reset(master);
        programsTerminal.reset(slave);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    Descriptor terminal;
    Descriptor programsTerminal;
    process_runner::Pipe output = process_runner::makeOnePagePipe(); // its write end the test's too
    process_runner::Pipe error = process_runner::makePipe();
};

// One run of the program with its console on a pseudo-terminal and its
// standard output on a pipe of one page.
class ConsoleInputRun {
  public:
    explicit ConsoleInputRun(const process_runner::Command& command)
        : program_(command, sources(), true) {
        streams_.programsTerminal.reset();
        streams_.error.write.reset();
    }

    // Waits until standard output holds just the bytes; false when the
    // program ended or the time limit passed first.
    bool waitForOutput(const std::string& shown) {
        return waitUntil([&] { return program_.outcome().out == shown; });
    }

    // Types the keys once wine's console has taken the terminal (it echoes
    // no more), so that they are read as the console's.
    bool type(std::string_view keys) {
        if (!waitUntil([&] { return !echoes(); })) {
            return false;
        }
        process_runner::writeAll(streams_.terminal.get(), keys);
        return true;
    }

    // Fills the output pipe: the program's next write waits for the test.
    // The filler, which standard output then holds after what came before.
    std::string fillOutput() {
        std::string filler = process_runner::fillPipe(streams_.output);
        streams_.output.write.reset();
        return filler;
    }

    // Waits until the condition holds, taking what the terminal and the
    // error stream get meanwhile, and standard output unless it is held.
    // False when the program ended or the time limit passed first.
    template <typename Condition> bool waitUntil(Condition condition, bool outputHeld = false) {
        if (outputHeld) {
            return program_.waitUntil(condition, {{&streams_.terminal, nullptr},
                                                  {&streams_.error.read, &program_.outcome().err}});
        }
        return program_.waitUntil(condition, {{&streams_.terminal, nullptr},
                                              {&streams_.output.read, &program_.outcome().out},
                                              {&streams_.error.read, &program_.outcome().err}});
    }

    // Reads everything to its end and waits for the program.
    const process_runner::Outcome& finish() {
        return program_.finish({{&streams_.terminal, nullptr},
                                {&streams_.output.read, &program_.outcome().out},
                                {&streams_.error.read, &program_.outcome().err}});
    }

  private:
    // The program's ends: its console on 0, the pipes on 1 and 2.
    const int (&sources())[3] {
        sources_[0] = streams_.programsTerminal.get();
        sources_[1] = streams_.output.write.get();
        sources_[2] = streams_.error.write.get();
        return sources_;
    }

    [[nodiscard]] bool echoes() const {
        termios settings{};
        return ::tcgetattr(streams_.terminal.get(), &settings) != 0 ||
               (settings.c_lflag & ECHO) != 0;
    }

    ConsoleInputStreams streams_;
    int sources_[3] = {-1, -1, -1};
    process_runner::HeldChild program_;
};

const std::string Q1(dialogue_texts::monthQuestion);
const std::string Q2(dialogue_texts::dayQuestion);

constexpr int runs = 20;

TEST(WineRepeated, LateCtrlCAfterTheCommand) {
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " of " + std::to_string(runs));
        const CommandsFile raised(run);
        const std::string command = R"(tests\wine\target\late_interrupt.exe )" + raised.name();
        // Standard output is no console: the dialogue's bytes are those of a
        // redirected run, up to the end of the run's line end.
        const std::string beforeTheEnd = program_tests::completedRunWith("");
        const std::string untilTheCommand = beforeTheEnd.substr(0, beforeTheEnd.size() - 2);

        ConsoleInputRun console(wineCommand({windowsProgram().string()}));
        ASSERT_TRUE(console.waitForOutput(program_tests::afterBanner({Q1})));
        ASSERT_TRUE(console.type("3\r"));
        ASSERT_TRUE(console.waitForOutput(program_tests::afterBanner({Q1, Q2})));
        ASSERT_TRUE(console.type("25\r"));
        ASSERT_TRUE(console.waitForOutput(untilTheCommand));
        const std::string filler = console.fillOutput();
        ASSERT_TRUE(console.type(command + "\r"));
        ASSERT_TRUE(console.waitUntil([&] { return raised.exists(); }, true))
            << "the command raised no Ctrl-C";
        // The key's share reaches the program while it waits in its last
        // write; the default handling would end it within this time.
        const Clock::time_point grace = Clock::now() + std::chrono::milliseconds(500);
        console.waitUntil([&] { return Clock::now() >= grace; }, true);
        const process_runner::Outcome& outcome = console.finish();

        EXPECT_PRED_FORMAT2(program_tests::exitedWith, outcome, 0);
        EXPECT_PRED_FORMAT2(program_tests::sameBytes, outcome.out,
                            untilTheCommand + filler + "\r\n");
        // Wine's own lines about a thread of its that the end of the process
        // cut short (the one that brought the key, say) are none of the
        // program's bytes.
        std::string complaints;
        EXPECT_PRED_FORMAT2(program_tests::sameBytes,
                            withoutWineComplaints(outcome.err, &complaints), "");
        if (!complaints.empty()) {
            std::cout << "wine wrote about itself, left out of standard error: \""
                      << testing_support::escaped(complaints) << "\"\n";
        }
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace wine_console
