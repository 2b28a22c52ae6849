// A program run at a pseudo-terminal, as a user runs it at a terminal: the
// test types keys when the program's output shows that it waits, and may
// stop it, resume it or hang its terminal up, all within the command's time
// limit.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/temporary_directory.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace process_runner {

// How a terminal can be set beyond what a TerminalSession always sets: as a
// parent, or another program before it, may have left it.
struct TerminalMode {
    bool canonical = true;      // ICANON; off: keys are handed over as they come
    unsigned char minimum = 1;  // VMIN when not canonical; 0: a read may give nothing
    bool enterIsNewline = true; // ICRNL: Enter's CR arrives as LF
    bool nonBlocking = false;   // O_NONBLOCK on the terminal, for input and output
    char endOfLine = 0;         // VEOL in canonical mode: a second key that ends a line; 0: none
    // VEOL2 in canonical mode, a third key that ends a line, with IEXTEN on:
    // Linux honours VEOL2 only with it. 0: none.
    char secondEndOfLine = 0;
    // IEXTEN with VLNEXT Ctrl-V (0x16): the key after it goes into the line
    // as it is, a line feed too, which then does not end the line.
    bool quoteKey = false;
};

// The ways the tests find a terminal set.
namespace terminal_modes {
inline constexpr TerminalMode canonical{};
inline constexpr TerminalMode keysAsTheyCome{.canonical = false};
inline constexpr TerminalMode nothingYet{.canonical = false, .minimum = 0};
inline constexpr TerminalMode enterAsCarriageReturn{.canonical = false, .enterIsNewline = false};
inline constexpr TerminalMode nonBlocking{.nonBlocking = true};
inline constexpr TerminalMode nonBlockingNothingYet{
    .canonical = false, .minimum = 0, .nonBlocking = true};
inline constexpr TerminalMode semicolonEndsLines{.endOfLine = ';'};
inline constexpr TerminalMode atSignEndsLines{.secondEndOfLine = '@'};
inline constexpr TerminalMode quoteKeyOn{.quoteKey = true};
} // namespace terminal_modes

// The terminal a user sits at, for tests that look at the screen rather
// than at the bytes: typed keys echoed (control keys as ^X), LF shown as
// CR LF, standard error on the terminal too, and a window of this size.
struct UserTerminal {
    unsigned short rows = 24;
    unsigned short columns = 80;
};

// The command with standard input and output on a pseudo-terminal in
// canonical mode with ISIG, and with echo and output processing off, so the
// bytes read from the terminal are exactly those the program wrote. Enter
// is typed as "\r" (mapped to LF) or "\n"; Ctrl-C as "\x03", Ctrl-D as "\x04".
// Ctrl-Z (0x1a) and Ctrl-\ arrive as plain bytes; the line-editing keys
// DEL (erase) and Ctrl-U (kill) keep their meaning. The mode may change the
// input settings.
class TerminalSession {
  public:
    explicit TerminalSession(const Command& command, ErrorTo error = ErrorTo::Pipe,
                             const TerminalMode& mode = {});
    // The same keys on a user's terminal: output() is what the screen got.
    TerminalSession(const Command& command, const UserTerminal& terminal);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Waits until the text has appeared in the output after the end of the
    // previous text waited for. False when the program ended or the time
    // limit passed first.
    bool waitFor(std::string_view text);
    // Waits until done(output()) holds; false when the program ended or the
    // time limit passed first.
    bool waitUntil(const std::function<bool(const std::string&)>& done);
    void type(std::string_view keys) const;
    // Each key on its own, the pause apart, as a user types them.
    void type(std::string_view keys, std::chrono::milliseconds between);
    // Whether the terminal echoes typed keys now: a program may set the
    // terminal's mode itself, as wine's console does when it first reads.
    bool echoes() const;
    // How many bytes the program has read so far, from whatever it read
    // (the system's count); nullopt when that cannot be told.
    std::optional<std::uint64_t> bytesRead() const;
    // Waits until the program, having read at least that many bytes in
    // all, sleeps: it waits for more input, and the typed keys it was to
    // read have all been taken, however late the terminal handed them over.
    // False when the program ended or the time limit passed first.
    bool waitUntilReadingAfter(std::uint64_t bytes);
    // Stops the program (SIGSTOP) and waits until it has stopped; false
    // when it ended or the time limit passed first.
    bool stop();
    // Lets a stopped program go on (SIGCONT).
    void resume() const;
    // Closes the terminal's other side while the program runs: the
    // program's terminal hangs up. Its output after that is not collected.
    void hangUp();
    // Waits for the end of the program (killing it at the time limit) and
    // returns everything it wrote.
    Outcome finish();
    const std::string& output() const { return outcome_.out; }

  private:
    void setUp(const Command& command, ErrorTo error, const TerminalMode& mode,
               const UserTerminal* user);
    void collect(int waitMilliseconds);
    bool reap(int options);

    std::chrono::steady_clock::time_point deadline_;
    std::optional<TemporaryDirectory> ownDirectory_;
    int master_ = -1;
    int error_ = -1;
    int child_ = -1;
    std::size_t searchFrom_ = 0;
    Outcome outcome_;
};

} // namespace process_runner
