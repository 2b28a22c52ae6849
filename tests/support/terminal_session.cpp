// A program run at a pseudo-terminal. See terminal_session.h.
#include "tests/support/terminal_session.h"

#include "tests/support/descriptors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace process_runner {

namespace {

// The terminal as the session sets it (terminal_session.h), with the mode's
// changes, or as a user's terminal is set.
void setTerminal(int slave, const TerminalMode& mode, const UserTerminal* user) {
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
    // Without this, each LF the program writes would reach the master as CR LF.
    settings.c_oflag &= ~OPOST;
    settings.c_cc[VINTR] = 0x03;
    settings.c_cc[VEOF] = 0x04;
    // Ctrl-Z and Ctrl-\ are bytes like any other here: a child stopped by
    // the suspend key would only hang the test.
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    if (!mode.canonical) {
        settings.c_lflag &= ~ICANON;
        // With a minimum of 1 a read waits for a first byte; with 0, and no timer, it returns at
        // once even when nothing was typed.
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
        // IEXTEN may be on for VEOL2 alone, as with secondEndOfLine '@'; Ctrl-V must then stay a
        // plain byte.
        settings.c_cc[VLNEXT] = mode.quoteKey ? 0x16 : _POSIX_VDISABLE;
        settings.c_cc[VWERASE] = _POSIX_VDISABLE;
        settings.c_cc[VREPRINT] = _POSIX_VDISABLE;
        settings.c_cc[VDISCARD] = _POSIX_VDISABLE;
    }
    // This has to follow the settings above, since it turns back on the echo and output processing
    // they cleared.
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
}

} // namespace

TerminalSession::TerminalSession(const Command& command, ErrorTo error, const TerminalMode& mode) {
    setUp(command, error, mode, nullptr);
}

TerminalSession::TerminalSession(const Command& command, const UserTerminal& terminal) {
    setUp(command, ErrorTo::Pipe, TerminalMode{}, &terminal);
}

void TerminalSession::setUp(const Command& command, ErrorTo error, const TerminalMode& mode,
                            const UserTerminal* user) {
    std::filesystem::path directory = command.workingDirectory;
    if (directory.empty()) {
        // The directory is a member, so it outlives the program: the destructor's body kills and
        // reaps the child before members are destroyed.
        directory = ownDirectory_.emplace().path();
    }
    const Launch launch(command, directory);

    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        fail("openpty");
    }
    Descriptor masterEnd(master);
    Descriptor slaveEnd(slave);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);

    // The terminal is set before the start, so the program finds these settings from its first
    // read on.
    setTerminal(slave, mode, user);
    if (mode.nonBlocking) {
        setNonBlocking(slave);
    }

    Descriptor errorWriter;
    Descriptor errorReader;
    if (user != nullptr) {
        // Standard error shares the terminal here and errorReader stays empty, so error text
        // arrives in outcome_.out, mixed with the output as on a screen.
        errorWriter.reset(::fcntl(slave, F_DUPFD_CLOEXEC, 0));
    } else if (error == ErrorTo::Pipe) {
        Pipe pipe = makePipe();
        errorReader = std::move(pipe.read);
        errorWriter = std::move(pipe.write);
    }

    const int sources[3] = {slave, slave, errorWriter.get()};
    // Taken before the start, so launching counts towards the time limit.
    deadline_ = Clock::now() + command.timeout;
    child_ = launch.start(sources, true);
    // The parent must give up its own copies of the writing ends. While it held them, the master
    // and the error pipe would never report their end, and finish() would wait until the deadline.
    slaveEnd.reset();
    errorWriter.reset();
    master_ = masterEnd.release();
    error_ = errorReader.release();
}

TerminalSession::~TerminalSession() {
    // child_ is positive only until the child is reaped, so a process number that the system may
    // have given away again is never signalled. The kill comes first because reap(0) blocks.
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
    // Pointers to the members, so that closing a stream below also marks it closed for the other
    // methods.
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
    // An interrupted poll leaves revents at the zeros set above, so the loop below reads nothing
    // and the caller tries again.
    if (::poll(watched, count, waitMilliseconds) < 0 && errno != EINTR) {
        fail("poll");
    }
    for (nfds_t i = 0; i < count; ++i) {
        // Any event counts, not only POLLIN: a hang-up with no data left must reach readSome too,
        // so that the descriptor gets closed.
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

// Options 0 waits for the end, WNOHANG only looks. The status is decoded once; later calls return
// true without touching the outcome.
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
        // In "a? b?" a first wait for "?" matches at 1 and moves the start to 2, so the next one
        // matches at 4 and not the old prompt again. A failed wait leaves the start where it was.
        searchFrom_ = found + text.size();
        return true;
    });
}

bool TerminalSession::waitUntil(const std::function<bool(const std::string&)>& done) {
    for (;;) {
        // Tested before the limit, so text already collected counts even after the deadline or a
        // hang-up.
        if (done(outcome_.out)) {
            return true;
        }
        if (master_ < 0 || Clock::now() >= deadline_) {
            return false;
        }
        collect(std::min(50, millisecondsLeft(deadline_)));
    }
}

void TerminalSession::type(std::string_view keys) const {
    if (master_ >= 0) {
        writeAll(master_, keys);
    }
}

void TerminalSession::type(std::string_view keys, std::chrono::milliseconds between) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        type(keys.substr(i, 1));
        Clock::time_point next = Clock::now() + between;
        while (master_ >= 0 && Clock::now() < next) {
            // The pause is spent collecting, so the program's output is drained while the keys are
            // typed.
            collect(millisecondsLeft(next));
        }
    }
}

std::optional<std::uint64_t> TerminalSession::bytesRead() const {
    if (child_ <= 0) {
        return std::nullopt;
    }
    // The count is a running total that includes what the program read while starting. A caller
    // takes it before typing and adds the keys: 4000 before "5\r" means waiting for 4002.
    return processCount(child_, "rchar");
}

bool TerminalSession::waitUntilReadingAfter(std::uint64_t bytes) {
    // The count of bytes read tells that the keys have been taken: the
    // terminal's own count of what waits to be read does not, since a
    // terminal hands typed keys over a moment after they were typed. Once
    // it has taken them, the program sleeps only to wait for more input.
    for (;;) {
        std::optional<std::uint64_t> read = bytesRead();
        // The count is taken before the state. The other way round, a program seen asleep before
        // it took the keys could pass with a count from after it woke.
        if (read && *read >= bytes && processState(child_) == 'S') {
            return true;
        }
        if (child_ <= 0 || reap(WNOHANG) || Clock::now() >= deadline_) {
            return false;
        }
        // Collecting also keeps the terminal from filling up, which would put the program to sleep
        // on a write instead of a read.
        collect(std::min(5, millisecondsLeft(deadline_)));
    }
}

bool TerminalSession::stop() {
    if (child_ <= 0 || ::kill(child_, SIGSTOP) != 0) {
        return false;
    }
    // kill only sends the signal, and reap does not ask waitpid for stopped children, so the stop
    // is read from the process state.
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
        // From here type() does nothing and waitUntil() can succeed only on output already
        // collected, while finish() counts the terminal as ended.
        master_ = -1;
    }
}

bool TerminalSession::echoes() const {
    termios settings{};
    // On Linux the master answers with the settings of the program's side, so a change the program
    // made is seen here.
    return master_ >= 0 && ::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

Outcome TerminalSession::finish() {
    for (;;) {
        bool ended = reap(WNOHANG);
        // The program's end is not enough: its last output may still wait in the terminal or the
        // pipe, so collecting goes on until both are closed.
        if (ended && master_ < 0 && error_ < 0) {
            break;
        }
        if (Clock::now() >= deadline_) {
            // The child may have ended already while another process holds a stream open; then
            // there is nothing to reap, but the run still counts as timed out.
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
