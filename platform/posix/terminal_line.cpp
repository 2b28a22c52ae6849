// The terminal under the typed line (platform/common/typed_line.cpp), as a
// POSIX system sets it: what one request gives, and what ends a line,
// however the terminal is set.
//
// A terminal in canonical mode (the usual one) collects the line with its
// editing keys and hands over at most that line per request: up to its LF
// (or its end-of-line key, VEOL or VEOL2), or what is there when the
// end-of-input key (Ctrl-D) is pressed in mid-line. A request as large as
// the terminal's line gives all of it. A terminal in non-canonical mode
// hands over keys as they come, and with VMIN 0 a request may give nothing
// yet: it is read one byte at a time, so that nothing typed after the line
// is taken from the terminal, and waited for while it has nothing. In
// non-canonical mode CR ends a line as well as LF: a terminal that hands CR
// through (ICRNL off) gives it for Enter, and there is no end-of-input key.
// A hang-up ends the input.
#include "platform/posix/terminal_line.h"

#include "platform/common/typed_line.h"
#include "platform/posix/descriptor_requests.h"

#include <cstdint>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// The terminal's settings as far as they decide what a request gives. They
// are read at the first request, and again when a request gives less than a
// line in canonical mode or nothing at all, since what that means depends
// on them.
struct TerminalMode {
    bool canonical = true;
    cc_t endOfLine = _POSIX_VDISABLE;
    cc_t secondEndOfLine = _POSIX_VDISABLE;
};

TerminalMode mode;

bool readMode() {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) {
        return false;
    }
    mode.canonical = (settings.c_lflag & ICANON) != 0;
    mode.endOfLine = settings.c_cc[VEOL];
    mode.secondEndOfLine = settings.c_cc[VEOL2];
    return true;
}

bool isKey(char byte, cc_t key) { return key != _POSIX_VDISABLE && static_cast<cc_t>(byte) == key; }

bool hungUp() {
    int events = posix::waitUntilReady(STDIN_FILENO, POLLIN, 0);
    return events > 0 && (events & POLLHUP) != 0;
}

} // namespace

namespace posix {

bool isTerminalInput() { return readMode(); }

} // namespace posix

namespace backend {

// In canonical mode the whole typed line, as much of it as the area holds;
// otherwise one byte. A request that gives nothing is the end-of-input key
// or a hang-up in canonical mode; otherwise the terminal is waited for.
int32_t readTypedBytes(char* area, int32_t capacity) {
    for (;;) {
        const std::size_t asked = mode.canonical ? static_cast<std::size_t>(capacity) : 1;
        ssize_t n = posix::readOnce(area, asked);
        if (n != 0) {
            return n > 0 ? static_cast<int32_t>(n) : -1;
        }
        readMode();
        if (mode.canonical) {
            return 0;
        }
        int events = posix::waitUntilReady(STDIN_FILENO, POLLIN, -1);
        if (events < 0 || (events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return 0;
        }
    }
}

bool endsTypedLine(char byte) {
    if (byte == lineFeed) {
        return true;
    }
    if (mode.canonical) {
        return isKey(byte, mode.endOfLine) || isKey(byte, mode.secondEndOfLine);
    }
    return byte == carriageReturn;
}

// In canonical mode a short request is the end-of-input key in mid-line,
// or the terminal has left canonical mode, which its settings tell.
void noteShortTypedBytes() {
    if (mode.canonical) {
        readMode();
    }
}

// In canonical mode nothing in mid-line is the end-of-input key unless the
// terminal hung up; in non-canonical mode there is no such key.
bool typedInputStopped() { return !mode.canonical || hungUp(); }

} // namespace backend

} // namespace platform
