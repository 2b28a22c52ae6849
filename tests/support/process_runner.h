// Runs a program as a separate process for program-level tests: its own
// environment and working directory, chosen standard streams (files, pipes,
// closed descriptors, /dev/full, /dev/null, a pseudo-terminal), perhaps a
// limit on the size of the files it writes, and a time limit, so that no
// test can hang. Collects what it wrote, how it ended and its peak memory.
//
// The first run ignores SIGPIPE in the calling process, so that feeding a
// pipe whose child has gone fails instead of killing the test. Every child
// starts with all signals at their default action and none blocked.
#pragma once

#include "tests/support/escaped_bytes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace process_runner {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path writeFile(const std::string& name, std::string_view bytes,
                                    bool executable = false) const;
    // The file's bytes, or nullopt when there is no such file.
    std::optional<std::string> readFile(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

using Environment = std::map<std::string, std::string>;

// The few variables of this process that a child needs to start at all
// (PATH, HOME, TMPDIR, and those a launcher such as wine reads: DISPLAY,
// XDG_RUNTIME_DIR, WINE*). Nothing else is passed on, COMSPEC included.
Environment inheritedEnvironment();

struct Command {
    std::vector<std::string> argv; // argv[0] is looked up in PATH unless it has a '/'
    Environment environment;       // the child's whole environment
    // Empty: a fresh temporary directory for this run, removed afterwards.
    std::filesystem::path workingDirectory;
    std::chrono::milliseconds timeout{10000};
    // SIGHUP ignored in the child, as `nohup` or `trap '' HUP` leave it: a
    // terminal that hangs up then ends no read of it by a signal.
    bool hangUpIgnored = false;
    // RLIMIT_FSIZE in the child, as a shell's ulimit -f leaves it (SIGXFSZ
    // at its default action, like every signal): a write past the limit
    // fails with EFBIG in a program that ignores the signal, and kills one
    // that does not. Pipes and devices are not limited.
    std::optional<std::uintmax_t> fileSizeLimit;
};

enum class InputFrom {
    File,   // a regular file holding the bytes
    Pipe,   // a pipe fed with the bytes, then closed
    Closed, // descriptor 0 closed
    Path,   // the named path opened for reading (a directory, a device)
    // A pipe left non-blocking, as a parent may leave it, and fed slowly: a
    // line at a time (up to each LF), each once the child has taken all
    // before it and sleeps, so that the child finds it empty before every
    // line.
    NonBlockingPipe,
    // A pipe fed with the pieces in turn, each once the child has read all
    // before it, then closed: a writer that makes its lines in pieces, which
    // the child finds one at a time.
    PacedPipe,
    // A stream socket (AF_UNIX) fed as PacedPipe is, each piece once the
    // child has read all before it, then closed.
    PacedSocket,
};

struct Input {
    InputFrom from = InputFrom::File;
    std::string bytes; // for File and Pipe
    std::string path;  // for Path
    // For PacedPipe.
    std::vector<std::string> pieces{};

    static Input file(std::string bytes) { return {InputFrom::File, std::move(bytes), {}}; }
    static Input pipe(std::string bytes) { return {InputFrom::Pipe, std::move(bytes), {}}; }
    static Input closed() { return {InputFrom::Closed, {}, {}}; }
    static Input fromPath(std::string path) { return {InputFrom::Path, {}, std::move(path)}; }
    static Input nonBlockingPipe(std::string bytes) {
        return {InputFrom::NonBlockingPipe, std::move(bytes), {}};
    }
    static Input pacedPipe(std::vector<std::string> pieces) {
        return {InputFrom::PacedPipe, {}, {}, std::move(pieces)};
    }
    static Input pacedSocket(std::vector<std::string> pieces) {
        return {InputFrom::PacedSocket, {}, {}, std::move(pieces)};
    }
};

enum class OutputTo {
    Pipe,       // collected
    File,       // a regular file, collected after the run
    Full,       // /dev/full: every write fails for lack of space
    NullDevice, // /dev/null: a character device that takes every byte
    Closed,     // descriptor closed
    ReaderGone, // a pipe whose reading end was closed before the start
    ReadOnly,   // a regular file open for reading only: every write fails with EBADF
    // A pipe of one page, left non-blocking, and read slowly: at most 1024
    // bytes at a time, each once the pipe is nearly full and the child
    // sleeps, so that the child finds it full whenever it holds a page.
    NonBlockingPipe,
};

enum class ErrorTo { Pipe, Closed };

struct Streams {
    Input input;
    OutputTo output = OutputTo::Pipe;
    ErrorTo error = ErrorTo::Pipe;
};

struct Outcome {
    std::string out; // standard output (empty unless collected)
    std::string err; // standard error (empty unless collected)
    bool exited = false;
    int exitCode = -1; // when exited
    int signal = 0;    // the terminating signal, when not exited
    bool timedOut = false;
    long peakResidentKilobytes = 0; // the child's ru_maxrss, when run() waited for it

    // "exit code 1", "killed by signal 2 (Interrupt)", "timed out", for messages.
    std::string describe() const;
};

// Starts the command with the streams, waits for it (killing it and its
// process group at the time limit) and collects its output. Throws
// std::runtime_error when it cannot be started.
Outcome run(const Command& command, const Streams& streams);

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
    void type(std::string_view keys);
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
