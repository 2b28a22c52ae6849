// Starting a program as a child process with chosen standard streams, and
// collecting its output and its end. See process_runner.h.
#include "tests/support/process_runner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/sockios.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

extern char** environ;

namespace process_runner {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A descriptor that is closed when it goes.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool open() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

Pipe makePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    return {Descriptor(fds[0]), Descriptor(fds[1])};
}

std::filesystem::path temporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    return (root != nullptr && *root != 0) ? root : "/tmp";
}

// A regular file with no name, open for reading and writing, or for
// reading only.
Descriptor anonymousFile(bool readOnly = false) {
    std::string pattern = (temporaryRoot() / "tarih-stream-XXXXXX").string();
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("mkostemp " + pattern);
    }
    if (readOnly) {
        Descriptor writable(fd);
        fd = ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fail("open " + pattern);
        }
    }
    ::unlink(pattern.c_str());
    return Descriptor(fd);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Appends what one read of at most `most` bytes gives; false at the end of
// the stream.
bool readSome(int fd, std::string& into, std::size_t most = 4096) {
    char block[4096];
    ssize_t n = ::read(fd, block, std::min(most, sizeof block));
    if (n > 0) {
        into.append(block, static_cast<std::size_t>(n));
        return true;
    }
    // 0, or EIO from a terminal whose other side has gone, ends the stream.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Whether the pipe, or the stream socket, whose writing end this is holds
// nothing that its reader has not taken: a pipe counts its bytes at either
// end, a socket those sent and not yet read at the sender's.
bool isEmptyPipe(int fd, bool socket) {
    int waiting = 0;
    return ::ioctl(fd, socket ? SIOCOUTQ : FIONREAD, &waiting) == 0 && waiting == 0;
}

// The text of /proc/<pid>/<name>, or nullopt when it cannot be read.
std::optional<std::string> processFile(int pid, const char* name) {
    std::ifstream stream("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// The process's state as /proc/<pid>/stat gives it: 'S' asleep, 'T'
// stopped, 'R' running; 0 when it cannot be told.
char processState(int pid) {
    std::string status = processFile(pid, "stat").value_or("");
    std::size_t name = status.rfind(')'); // the state follows the name in parentheses
    return name != std::string::npos && name + 2 < status.size() ? status[name + 2] : '\0';
}

// A slow feed's next line is due once the child has taken all before it and
// sleeps: it has found the pipe empty and waits for more.
bool isDueForSlowFeed(int child, int feed) {
    return isEmptyPipe(feed, false) && processState(child) == 'S';
}

void ignoreBrokenPipes() {
    static const bool done = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

std::string findInPath(const std::string& name, const Environment& environment) {
    if (name.find('/') != std::string::npos) {
        return std::filesystem::absolute(name).string();
    }
    std::string path;
    if (auto it = environment.find("PATH"); it != environment.end()) {
        path = it->second;
    } else if (const char* own = std::getenv("PATH"); own != nullptr) {
        path = own;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(':', start);
        std::string directory = path.substr(start, end - start);
        if (!directory.empty()) {
            std::string candidate = directory + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (end == std::string::npos) {
            return name; // execve reports it
        }
        start = end + 1;
    }
}

// Everything the child needs, prepared before the fork so that the child
// only makes system calls.
struct Launch {
    std::string program;
    std::vector<std::string> argumentStorage;
    std::vector<std::string> environmentStorage;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string directory;
    bool hangUpIgnored;
    std::optional<std::uintmax_t> fileSizeLimit;

    Launch(const Command& command, const std::filesystem::path& workingDirectory)
        : argumentStorage(command.argv), directory(workingDirectory.string()),
          hangUpIgnored(command.hangUpIgnored), fileSizeLimit(command.fileSizeLimit) {
        if (argumentStorage.empty()) {
            throw std::runtime_error("no program to run");
        }
        program = findInPath(argumentStorage[0], command.environment);
        for (const auto& [name, value] : command.environment) {
            environmentStorage.push_back(name + "=" + value);
        }
        for (auto& argument : argumentStorage) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        for (auto& entry : environmentStorage) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
    }
};

// In the child: sends errno back through the report pipe and ends.
[[noreturn]] void bail(int report) {
    int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

// In the child: moves the sources (-1 for a closed stream) onto 0, 1 and 2,
// resets the signals, and executes the program. A failure is sent back
// through the report pipe as errno.
[[noreturn]] void becomeChild(const Launch& launch, const int (&sources)[3], bool ownTerminal,
                              int report) {
    // Out of the way of 0 to 2 first: the test process may itself run with
    // a standard descriptor closed, so a source can be any number.
    int moved[3];
    for (int i = 0; i < 3; ++i) {
        moved[i] = sources[i] < 0 ? -1 : ::fcntl(sources[i], F_DUPFD_CLOEXEC, 10);
        if (sources[i] >= 0 && moved[i] < 0) {
            bail(report);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (moved[i] < 0) {
            ::close(i);
        } else if (::dup2(moved[i], i) < 0) {
            bail(report);
        }
    }
#ifdef CLOSE_RANGE_CLOEXEC
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif

    for (int signal = 1; signal < NSIG; ++signal) {
        std::signal(signal, SIG_DFL);
    }
    if (launch.hangUpIgnored) {
        std::signal(SIGHUP, SIG_IGN);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (launch.fileSizeLimit) {
        const auto size = static_cast<rlim_t>(*launch.fileSizeLimit);
        const rlimit limit{size, size};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            bail(report);
        }
    }

    if (ownTerminal) {
        // A session of its own with the terminal on 0 as its controlling
        // terminal, so that Ctrl-C reaches it.
        if (::setsid() < 0 || ::ioctl(0, TIOCSCTTY, 0) < 0) {
            bail(report);
        }
    } else {
        ::setpgid(0, 0);
    }
    if (::chdir(launch.directory.c_str()) != 0) {
        bail(report);
    }
    ::execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
    bail(report);
}

// Forks and starts the child; throws when it could not be started.
int start(const Launch& launch, const int (&sources)[3], bool ownTerminal) {
    Pipe report = makePipe();
    pid_t child = ::fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        becomeChild(launch, sources, ownTerminal, report.write.get());
    }
    if (!ownTerminal) {
        ::setpgid(child, child); // also here, so a kill cannot come too early
    }
    report.write.reset();
    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(report.read.get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        ::waitpid(child, &status, 0);
        errno = error;
        fail("cannot start " + launch.program);
    }
    return child;
}

void decodeStatus(int status, Outcome& outcome) {
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
}

// Reaps the child if it has ended (or waits for it, without WNOHANG), with
// its peak memory; false while it runs.
bool reapRun(int child, int options, Outcome& outcome) {
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, options, &usage) != child) {
        return false;
    }
    decodeStatus(status, outcome);
    outcome.peakResidentKilobytes = usage.ru_maxrss;
    return true;
}

void killGroup(int child) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
}

int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

} // namespace

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (temporaryRoot() / "tarih-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp " + pattern);
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::writeFile(const std::string& name, std::string_view bytes,
                                                    bool executable) const {
    std::filesystem::path file = path_ / name;
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!stream) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
    if (executable) {
        using std::filesystem::perms;
        std::filesystem::permissions(file, perms::owner_all | perms::group_read |
                                               perms::group_exec | perms::others_read |
                                               perms::others_exec);
    }
    return file;
}

std::optional<std::string> TemporaryDirectory::readFile(const std::string& name) const {
    std::ifstream stream(path_ / name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

Environment inheritedEnvironment() {
    Environment environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string name(text.substr(0, equals));
        bool wanted = name == "PATH" || name == "HOME" || name == "TMPDIR" || name == "DISPLAY" ||
                      name == "XDG_RUNTIME_DIR" || name.rfind("WINE", 0) == 0;
        if (wanted) {
            environment[name] = std::string(text.substr(equals + 1));
        }
    }
    if (environment.find("PATH") == environment.end()) {
        environment["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    }
    return environment;
}

std::string Outcome::describe() const {
    if (timedOut) {
        return "timed out";
    }
    if (exited) {
        return "exit code " + std::to_string(exitCode);
    }
    if (signal != 0) {
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "not ended";
}

Outcome run(const Command& command, const Streams& streams) {
    ignoreBrokenPipes();
    std::optional<TemporaryDirectory> ownDirectory;
    std::filesystem::path directory = command.workingDirectory;
    if (directory.empty()) {
        directory = ownDirectory.emplace().path();
    }
    Launch launch(command, directory);

    // The child's ends, and the parent's ends of the same streams.
    Descriptor childInput;
    Descriptor childOutput;
    Descriptor childError;
    Descriptor feed;
    Descriptor outputReader;
    Descriptor errorReader;
    Descriptor outputFile;
    std::string_view toFeed;

    switch (streams.input.from) {
    case InputFrom::File:
        childInput = anonymousFile();
        writeAll(childInput.get(), streams.input.bytes);
        ::lseek(childInput.get(), 0, SEEK_SET);
        break;
    case InputFrom::Pipe:
    case InputFrom::NonBlockingPipe:
    case InputFrom::PacedPipe: {
        Pipe pipe = makePipe();
        childInput = std::move(pipe.read);
        feed = std::move(pipe.write);
        setNonBlocking(feed.get());
        if (streams.input.from == InputFrom::NonBlockingPipe) {
            setNonBlocking(childInput.get());
        }
        toFeed = streams.input.bytes;
        break;
    }
    case InputFrom::PacedSocket: {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            fail("socketpair");
        }
        feed.reset(fds[0]);
        childInput.reset(fds[1]);
        setNonBlocking(feed.get());
        break;
    }
    case InputFrom::Closed:
        break;
    case InputFrom::Path:
        childInput.reset(::open(streams.input.path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!childInput.open()) {
            fail("open " + streams.input.path);
        }
        break;
    }

    switch (streams.output) {
    case OutputTo::Pipe: {
        Pipe pipe = makePipe();
        outputReader = std::move(pipe.read);
        childOutput = std::move(pipe.write);
        break;
    }
    case OutputTo::File:
        outputFile = anonymousFile();
        childOutput.reset(::fcntl(outputFile.get(), F_DUPFD_CLOEXEC, 0));
        break;
    case OutputTo::Full:
        childOutput.reset(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (!childOutput.open()) {
            fail("open /dev/full");
        }
        break;
    case OutputTo::NullDevice:
        childOutput.reset(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        if (!childOutput.open()) {
            fail("open /dev/null");
        }
        break;
    case OutputTo::Closed:
        break;
    case OutputTo::ReaderGone: {
        Pipe pipe = makePipe();
        childOutput = std::move(pipe.write); // the reading end closes here
        break;
    }
    case OutputTo::ReadOnly:
        childOutput = anonymousFile(true);
        break;
    case OutputTo::NonBlockingPipe: {
        Pipe pipe = makePipe();
        outputReader = std::move(pipe.read);
        childOutput = std::move(pipe.write);
        if (::fcntl(childOutput.get(), F_SETPIPE_SZ, 4096) < 0) {
            fail("F_SETPIPE_SZ");
        }
        setNonBlocking(childOutput.get());
        break;
    }
    }
    // The slow sides of non-blocking pipes take a step at a time, each once
    // the child sleeps, waiting for it.
    const bool slowFeed = streams.input.from == InputFrom::NonBlockingPipe;
    const bool slowReader = streams.output == OutputTo::NonBlockingPipe;
    // A paced feed's pieces still to come, after the one in toFeed.
    std::vector<std::string_view> piecesToCome;
    const bool fedSocket = streams.input.from == InputFrom::PacedSocket;
    if (streams.input.from == InputFrom::PacedPipe || fedSocket) {
        piecesToCome.assign(streams.input.pieces.rbegin(), streams.input.pieces.rend());
    }

    if (streams.error == ErrorTo::Pipe) {
        Pipe pipe = makePipe();
        errorReader = std::move(pipe.read);
        childError = std::move(pipe.write);
    }

    const int sources[3] = {childInput.get(), childOutput.get(), childError.get()};
    Clock::time_point deadline = Clock::now() + command.timeout;
    int child = start(launch, sources, false);
    childInput.reset();
    childOutput.reset();
    childError.reset();
    if (toFeed.empty() && piecesToCome.empty()) {
        feed.reset();
    }

    Outcome outcome;
    bool reaped = false;
    for (;;) {
        if (!reaped && reapRun(child, WNOHANG, outcome)) {
            reaped = true;
            feed.reset(); // nobody left to read it
        }
        if (reaped && !outputReader.open() && !errorReader.open()) {
            break;
        }
        if (Clock::now() >= deadline) {
            killGroup(child);
            if (!reaped) {
                reapRun(child, 0, outcome);
            }
            outcome.timedOut = true;
            break;
        }

        pollfd watched[3];
        Descriptor* owners[3];
        nfds_t count = 0;
        // A slow reader's next step is due once the child sleeps with input
        // to read, or none to come: it waits for room in the output pipe. A
        // pipe of one page has none until its page has been read whole, so
        // a child that writes more than a page finds it full.
        const bool outputWaits = slowReader && !reaped && processState(child) == 'S' &&
                                 (!slowFeed || !feed.open() || !isEmptyPipe(feed.get(), false));
        for (Descriptor* reader : {&outputReader, &errorReader}) {
            bool due = reader != &outputReader || !slowReader || reaped || outputWaits;
            if (reader->open() && due) {
                watched[count] = {reader->get(), POLLIN, 0};
                owners[count++] = reader;
            }
        }
        if (feed.open() && toFeed.empty() && !piecesToCome.empty() &&
            isEmptyPipe(feed.get(), fedSocket)) {
            toFeed = piecesToCome.back();
            piecesToCome.pop_back();
        }
        if (feed.open() && !toFeed.empty() && (!slowFeed || isDueForSlowFeed(child, feed.get()))) {
            watched[count] = {feed.get(), POLLOUT, 0};
            owners[count++] = &feed;
        }
        // Short waits while the child runs, so its end is seen promptly, and
        // while a slow side has steps to come.
        bool shortWaits = !reaped || slowFeed || slowReader;
        int wait =
            shortWaits ? std::min(5, millisecondsLeft(deadline)) : millisecondsLeft(deadline);
        if (::poll(watched, count, wait) < 0 && errno != EINTR) {
            fail("poll");
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            if (owners[i] == &feed) {
                std::size_t step = toFeed.size();
                if (slowFeed) {
                    std::size_t lineEnd = toFeed.find('\n');
                    if (lineEnd != std::string_view::npos) {
                        step = lineEnd + 1;
                    }
                }
                ssize_t n = ::write(feed.get(), toFeed.data(), step);
                if (n > 0) {
                    toFeed.remove_prefix(static_cast<std::size_t>(n));
                }
                if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
                    (toFeed.empty() && piecesToCome.empty())) {
                    feed.reset();
                }
            } else {
                bool slow = owners[i] == &outputReader && slowReader;
                std::string& into = owners[i] == &outputReader ? outcome.out : outcome.err;
                if (!readSome(owners[i]->get(), into, slow ? 1024 : 4096)) {
                    owners[i]->reset();
                }
            }
        }
    }

    if (outputFile.open()) {
        ::lseek(outputFile.get(), 0, SEEK_SET);
        while (readSome(outputFile.get(), outcome.out)) {
        }
    }
    return outcome;
}

TerminalSession::TerminalSession(const Command& command, ErrorTo error, const TerminalMode& mode) {
    setUp(command, error, mode, nullptr);
}

TerminalSession::TerminalSession(const Command& command, const UserTerminal& terminal) {
    setUp(command, ErrorTo::Pipe, TerminalMode{}, &terminal);
}

void TerminalSession::setUp(const Command& command, ErrorTo error, const TerminalMode& mode,
                            const UserTerminal* user) {
    ignoreBrokenPipes();
    std::filesystem::path directory = command.workingDirectory;
    if (directory.empty()) {
        directory = ownDirectory_.emplace().path();
    }
    Launch launch(command, directory);

    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        fail("openpty");
    }
    Descriptor masterEnd(master);
    Descriptor slaveEnd(slave);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);

    // Lines as a user types them, Ctrl-C and Ctrl-D with their usual
    // meaning; nothing echoed and nothing added to the output.
    termios settings{};
    if (::tcgetattr(slave, &settings) != 0) {
        fail("tcgetattr");
    }
    settings.c_lflag |= ICANON | ISIG;
    settings.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | IEXTEN);
    settings.c_iflag |= ICRNL;
    settings.c_iflag &= ~(INLCR | IGNCR | IXON);
    settings.c_oflag &= ~OPOST;
    settings.c_cc[VINTR] = 0x03;
    settings.c_cc[VEOF] = 0x04;
    // Ctrl-Z and Ctrl-\ are bytes like any other here: a child stopped by
    // the suspend key would only hang the test.
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    if (!mode.canonical) {
        settings.c_lflag &= ~ICANON;
        settings.c_cc[VMIN] = mode.minimum;
        settings.c_cc[VTIME] = 0;
    }
    if (!mode.enterIsNewline) {
        settings.c_iflag &= ~ICRNL;
    }
    settings.c_cc[VEOL] = mode.endOfLine != 0 ? static_cast<cc_t>(mode.endOfLine) : _POSIX_VDISABLE;
    settings.c_cc[VEOL2] =
        mode.secondEndOfLine != 0 ? static_cast<cc_t>(mode.secondEndOfLine) : _POSIX_VDISABLE;
    // IEXTEN brings the quote key and VEOL2, and also word erase, reprint
    // and discard, which stay off.
    if (mode.quoteKey || mode.secondEndOfLine != 0) {
        settings.c_lflag |= IEXTEN;
        settings.c_cc[VLNEXT] = mode.quoteKey ? 0x16 : _POSIX_VDISABLE;
        settings.c_cc[VWERASE] = _POSIX_VDISABLE;
        settings.c_cc[VREPRINT] = _POSIX_VDISABLE;
        settings.c_cc[VDISCARD] = _POSIX_VDISABLE;
    }
    if (user != nullptr) {
        // What a user's terminal does with the keys and the lines.
        settings.c_lflag |= ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
        settings.c_oflag |= OPOST | ONLCR;
        winsize size{};
        size.ws_row = user->rows;
        size.ws_col = user->columns;
        if (::ioctl(slave, TIOCSWINSZ, &size) != 0) {
            fail("TIOCSWINSZ");
        }
    }
    if (::tcsetattr(slave, TCSANOW, &settings) != 0) {
        fail("tcsetattr");
    }
    if (mode.nonBlocking) {
        setNonBlocking(slave);
    }

    Descriptor errorWriter;
    Descriptor errorReader;
    if (user != nullptr) {
        errorWriter.reset(::fcntl(slave, F_DUPFD_CLOEXEC, 0));
    } else if (error == ErrorTo::Pipe) {
        Pipe pipe = makePipe();
        errorReader = std::move(pipe.read);
        errorWriter = std::move(pipe.write);
    }

    const int sources[3] = {slave, slave, errorWriter.get()};
    deadline_ = Clock::now() + command.timeout;
    child_ = start(launch, sources, true);
    slaveEnd.reset();
    errorWriter.reset();
    master_ = masterEnd.release();
    error_ = errorReader.release();
}

TerminalSession::~TerminalSession() {
    if (child_ > 0) {
        killGroup(child_);
        reap(0);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
    if (error_ >= 0) {
        ::close(error_);
    }
}

void TerminalSession::collect(int waitMilliseconds) {
    pollfd watched[2];
    int* owners[2];
    nfds_t count = 0;
    for (int* fd : {&master_, &error_}) {
        if (*fd >= 0) {
            watched[count] = {*fd, POLLIN, 0};
            owners[count++] = fd;
        }
    }
    if (count == 0) {
        return;
    }
    if (::poll(watched, count, waitMilliseconds) < 0 && errno != EINTR) {
        fail("poll");
    }
    for (nfds_t i = 0; i < count; ++i) {
        if (watched[i].revents == 0) {
            continue;
        }
        std::string& into = owners[i] == &master_ ? outcome_.out : outcome_.err;
        if (!readSome(*owners[i], into)) {
            ::close(*owners[i]);
            *owners[i] = -1;
        }
    }
}

bool TerminalSession::reap(int options) {
    if (child_ <= 0) {
        return true;
    }
    int status = 0;
    if (::waitpid(child_, &status, options) != child_) {
        return false;
    }
    decodeStatus(status, outcome_);
    child_ = -1;
    return true;
}

bool TerminalSession::waitFor(std::string_view text) {
    return waitUntil([&](const std::string& output) {
        std::size_t found = output.find(text, searchFrom_);
        if (found == std::string::npos) {
            return false;
        }
        searchFrom_ = found + text.size();
        return true;
    });
}

bool TerminalSession::waitUntil(const std::function<bool(const std::string&)>& done) {
    for (;;) {
        if (done(outcome_.out)) {
            return true;
        }
        if (master_ < 0 || Clock::now() >= deadline_) {
            return false;
        }
        collect(std::min(50, millisecondsLeft(deadline_)));
    }
}

void TerminalSession::type(std::string_view keys) {
    if (master_ >= 0) {
        writeAll(master_, keys);
    }
}

void TerminalSession::type(std::string_view keys, std::chrono::milliseconds between) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        type(keys.substr(i, 1));
        Clock::time_point next = Clock::now() + between;
        while (master_ >= 0 && Clock::now() < next) {
            collect(millisecondsLeft(next));
        }
    }
}

std::optional<std::uint64_t> TerminalSession::bytesRead() const {
    if (child_ <= 0) {
        return std::nullopt;
    }
    std::string counts = processFile(child_, "io").value_or("");
    std::size_t at = counts.find("rchar:");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtoull(counts.c_str() + at + 6, nullptr, 10);
}

bool TerminalSession::waitUntilReadingAfter(std::uint64_t bytes) {
    // The count of bytes read tells that the keys have been taken: the
    // terminal's own count of what waits to be read does not, since a
    // terminal hands typed keys over a moment after they were typed. Once
    // it has taken them, the program sleeps only to wait for more input.
    for (;;) {
        std::optional<std::uint64_t> read = bytesRead();
        if (read && *read >= bytes && processState(child_) == 'S') {
            return true;
        }
        if (child_ <= 0 || reap(WNOHANG) || Clock::now() >= deadline_) {
            return false;
        }
        collect(std::min(5, millisecondsLeft(deadline_)));
    }
}

bool TerminalSession::stop() {
    if (child_ <= 0 || ::kill(child_, SIGSTOP) != 0) {
        return false;
    }
    while (processState(child_) != 'T') {
        if (reap(WNOHANG) || Clock::now() >= deadline_) {
            return false;
        }
        collect(std::min(5, millisecondsLeft(deadline_)));
    }
    return true;
}

void TerminalSession::resume() const {
    if (child_ > 0) {
        ::kill(child_, SIGCONT);
    }
}

void TerminalSession::hangUp() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

bool TerminalSession::echoes() const {
    termios settings{};
    return master_ >= 0 && ::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

Outcome TerminalSession::finish() {
    for (;;) {
        bool ended = reap(WNOHANG);
        if (ended && master_ < 0 && error_ < 0) {
            break;
        }
        if (Clock::now() >= deadline_) {
            if (child_ > 0) {
                killGroup(child_);
                reap(0);
            }
            outcome_.timedOut = true;
            break;
        }
        collect(std::min(5, millisecondsLeft(deadline_)));
    }
    return outcome_;
}

} // namespace process_runner
