// One typed line from a terminal, handed over as a console hands it over:
// one line per request, ended by CR LF, however the terminal is set.
//
// A terminal in canonical mode (the usual one) collects the line with its
// editing keys and hands over at most that line per request: up to its LF
// (or its end-of-line key, VEOL or VEOL2), or what is there when the
// end-of-input key (Ctrl-D) is pressed in mid-line. A terminal in
// non-canonical mode hands over keys as they come, and with VMIN 0 a
// request may give nothing yet. So requests are made until the line's end
// has come: in canonical mode for the whole typed line, held here and
// handed over as far as the area holds (a line feed quoted into the line
// with Ctrl-V is then never taken for its end), otherwise one byte at a
// time, so that nothing typed after the line is taken from the terminal.
// In non-canonical mode CR ends a line as well as LF: a terminal that hands
// CR through (ICRNL off) gives it for Enter.
//
// The end-of-input key at the start of a line is the end of input (0). In
// mid-line (Ctrl-D twice) it ends the line: the text so far is the whole
// line, with CR LF, and the next request gives the end of input, as input
// from a file that stops without a line end does. A hang-up, or a failed
// request, drops the text so far: a line that the user did not end is
// never handed over. Of a line longer than the request, whose first bytes
// have been handed over, the discard of its rest tells whether it ended.
#include "platform/posix/terminal_line.h"

#include "platform/common/line_hand_over.h"
#include "platform/posix/descriptor_requests.h"

#include <cstdint>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform::posix {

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

// Whether the byte, the last one that a request gave, ends the line.
bool endsLine(char byte) {
    if (byte == lineFeed) {
        return true;
    }
    if (mode.canonical) {
        return isKey(byte, mode.endOfLine) || isKey(byte, mode.secondEndOfLine);
    }
    return byte == carriageReturn;
}

// What one request leaves to the next: a line feed, the end of input, or
// the rest of a cut line, which the terminal keeps for whoever reads next.
common::LineHandOver line;

bool hungUp() {
    int events = waitUntilReady(STDIN_FILENO, POLLIN, 0);
    return events > 0 && (events & POLLHUP) != 0;
}

// In canonical mode the typed line is read whole: one request as large as
// the terminal's line gives all of it, up to its end. Its first bytes are
// handed over, and the rest is held here for the requests after, so that
// only the real end of a line counts as one. A line feed put into the line
// with its quote key (Ctrl-V) is no line end, wherever a request of the
// program's own size would have cut the line.
constexpr std::size_t terminalLineSize = 4096;
char typedLine[terminalLineSize];
std::size_t heldFrom = 0;
std::size_t heldTo = 0;
bool heldEndsLine = false; // the held bytes run to the end of the line

// Whether the bytes that readPiece gave last end the line.
bool pieceEndsLine = false;

ssize_t handHeld(char* at, std::size_t room) {
    std::size_t n = heldTo - heldFrom < room ? heldTo - heldFrom : room;
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = typedLine[heldFrom + i];
    }
    heldFrom += n;
    pieceEndsLine = heldFrom == heldTo && heldEndsLine;
    return static_cast<ssize_t>(n);
}

// One request for the next bytes of the line: in canonical mode what is left
// of the typed line, as much as there is room for; otherwise one byte. The
// bytes read, -1 for a failed request, and 0 for the end-of-input key or a
// hang-up: a terminal that has nothing yet is waited for.
ssize_t readPiece(char* at, std::size_t room) {
    if (heldFrom < heldTo) {
        return handHeld(at, room);
    }
    for (;;) {
        const bool wholeLine = mode.canonical;
        ssize_t n = wholeLine ? readOnce(typedLine, sizeof typedLine) : readOnce(at, 1);
        if (n > 0 && wholeLine) {
            heldFrom = 0;
            heldTo = static_cast<std::size_t>(n);
            heldEndsLine = endsLine(typedLine[n - 1]);
            return handHeld(at, room);
        }
        if (n != 0) {
            pieceEndsLine = n > 0 && endsLine(at[0]);
            return n;
        }
        readMode();
        if (mode.canonical) {
            return 0;
        }
        int events = waitUntilReady(STDIN_FILENO, POLLIN, -1);
        if (events < 0 || (events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return 0;
        }
    }
}

} // namespace

bool isTerminalInput() { return readMode(); }

int32_t readTerminal(char* area, int32_t capacity) {
    line.beginRequest();
    if (int32_t owed = line.handOwed(area); owed >= 0) {
        return owed;
    }
    if (capacity < 2) {
        return static_cast<int32_t>(readOnce(area, capacity));
    }
    // The last byte of the area is kept for the CR. When the text fills the
    // rest, one more byte tells whether the line ends there.
    int32_t length = 0;
    for (;;) {
        int32_t room = capacity - 1 - length;
        std::size_t asked = room > 0 ? room : 1;
        ssize_t n = readPiece(area + length, asked);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            if (length == 0 || hungUp()) {
                return 0;
            }
            return line.endLastLine(area, length, capacity);
        }
        length += static_cast<int32_t>(n);
        if (pieceEndsLine) {
            return line.endLine(area, length - 1, capacity);
        }
        if (length == capacity) {
            return line.cutLine(area, capacity);
        }
        // A canonical request that gave less than it asked for, and no line
        // end: the end-of-input key in mid-line, or the terminal is no
        // longer in canonical mode.
        if (static_cast<std::size_t>(n) < asked && mode.canonical) {
            readMode();
        }
    }
}

bool discardRestOfTerminalLine() {
    if (!line.takeCut()) {
        return true;
    }
    char rest[132];
    for (;;) {
        ssize_t n = readPiece(rest, sizeof rest);
        if (n < 0) {
            return false;
        }
        // In canonical mode the end-of-input key in mid-line ends the line;
        // a hang-up does not, and in non-canonical mode nothing else gives 0.
        if (n == 0) {
            return mode.canonical && !hungUp();
        }
        if (pieceEndsLine) {
            return true;
        }
    }
}

} // namespace platform::posix
