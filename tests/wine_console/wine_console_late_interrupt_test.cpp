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

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

// One run of the program with its console on a pseudo-terminal and its
// standard output on a pipe of one page.
class ConsoleInputRun {
  public:
    explicit ConsoleInputRun(const process_runner::Command& command)
        : deadline_(Clock::now() + command.timeout) {
        int master = -1;
        int slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            process_runner::fail("openpty");
        }
        master_.reset(master);
        Descriptor terminal(slave);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
        process_runner::Pipe output = process_runner::makePipe();
        if (::fcntl(output.write.get(), F_SETPIPE_SZ, 4096) != 4096) {
            process_runner::fail("F_SETPIPE_SZ");
        }
        process_runner::Pipe error = process_runner::makePipe();
        const int sources[3] = {terminal.get(), output.write.get(), error.write.get()};
        child_ = process_runner::Launch(command, command.workingDirectory).start(sources, true);
        outputReader_ = std::move(output.read);
        outputWriter_ = std::move(output.write); // the test's own, to fill the pipe
        errorReader_ = std::move(error.read);
    }
    ~ConsoleInputRun() {
        if (!ended_) {
            process_runner::killGroup(child_);
            process_runner::reapChild(child_, 0, outcome_);
        }
    }
    ConsoleInputRun(const ConsoleInputRun&) = delete;
    ConsoleInputRun& operator=(const ConsoleInputRun&) = delete;

    // Waits until standard output holds just the bytes; false when the
    // program ended or the time limit passed first.
    bool waitForOutput(const std::string& shown) {
        return waitUntil([&] { return outcome_.out == shown; });
    }

    // Types the keys once wine's console has taken the terminal (it echoes
    // no more), so that they are read as the console's.
    bool type(std::string_view keys) {
        if (!waitUntil([&] { return !echoes(); })) {
            return false;
        }
        process_runner::writeAll(master_.get(), keys);
        return true;
    }

    // Fills the output pipe: the program's next write waits for the test.
    // The filler, which standard output then holds after what came before.
    std::string fillOutput() {
        int held = 0;
        if (::ioctl(outputReader_.get(), FIONREAD, &held) != 0) {
            process_runner::fail("FIONREAD");
        }
        std::string filler(4096 - static_cast<std::size_t>(held), '#');
        process_runner::writeAll(outputWriter_.get(), filler);
        outputWriter_.reset();
        return filler;
    }

    // Waits until the condition holds, taking what the terminal and the
    // error stream get meanwhile, and standard output unless it is held.
    // False when the program ended or the time limit passed first.
    template <typename Condition> bool waitUntil(Condition condition, bool outputHeld = false) {
        while (!condition()) {
            if (!ended_ && process_runner::reapChild(child_, WNOHANG, outcome_)) {
                ended_ = true;
            }
            if (ended_ || Clock::now() >= deadline_) {
                return false;
            }
            collect(outputHeld);
        }
        return true;
    }

    [[nodiscard]] bool ended() const { return ended_; }

    // Reads everything to its end and waits for the program.
    process_runner::Outcome finish() {
        while (outputReader_.open() || errorReader_.open() || !ended_) {
            if (!ended_ && process_runner::reapChild(child_, WNOHANG, outcome_)) {
                ended_ = true;
            }
            if (Clock::now() >= deadline_) {
                process_runner::killGroup(child_);
                if (!ended_) {
                    process_runner::reapChild(child_, 0, outcome_);
                    ended_ = true;
                }
                outcome_.timedOut = true;
                break;
            }
            collect(false);
        }
        return outcome_;
    }

  private:
    [[nodiscard]] bool echoes() const {
        termios settings{};
        return ::tcgetattr(master_.get(), &settings) != 0 || (settings.c_lflag & ECHO) != 0;
    }

    void collect(bool outputHeld) {
        pollfd watched[3];
        Descriptor* owners[3];
        std::string* into[3];
        nfds_t count = 0;
        std::string screen; // what the console draws: not looked at
        for (auto [reader, bytes] :
             {std::pair{&master_, &screen}, std::pair{&outputReader_, &outcome_.out},
              std::pair{&errorReader_, &outcome_.err}}) {
            if (reader->open() && !(outputHeld && reader == &outputReader_)) {
                watched[count] = {reader->get(), POLLIN, 0};
                owners[count] = reader;
                into[count++] = bytes;
            }
        }
        if (::poll(watched, count, 5) <= 0) {
            return;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents != 0 && !process_runner::readSome(owners[i]->get(), *into[i])) {
                owners[i]->reset();
            }
        }
    }

    Clock::time_point deadline_;
    Descriptor master_;
    Descriptor outputReader_;
    Descriptor outputWriter_;
    Descriptor errorReader_;
    int child_ = -1;
    bool ended_ = false;
    process_runner::Outcome outcome_;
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
        process_runner::Outcome outcome = console.finish();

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
