// One typed line from the terminal, handed over as a console hands it over:
// one line per request, ended by CR LF.
//
// The host's terminal hands over at most one line per read, as a terminal in
// canonical mode does: up to its LF, or what was typed when the end-of-input
// key was pressed. A page's terminal hands over the lines that its user
// ended with Enter (its Ctrl-D at the start of a line is the key), and so
// does a POSIX system's terminal under Node.js, whose line Node.js reads
// without its settings: only LF ends it. The line is read whole, as large as
// a terminal's line, its first bytes handed over and the rest held here for
// the requests after. The end-of-input key at the start of a line is the end
// of input (0). In mid-line it ends the line: the text so far is the whole
// line, with CR LF, and the next request gives the end of input, as input
// from a file that stops without a line end does. A failed read drops the
// text so far: a line that the user did not end is never handed over.
//
// A Windows console hands over its lines in a console's own shape already,
// ended by CR LF, and the end-of-input key Ctrl-Z at the start of a line as
// a read of nothing: its reads are handed over as they come, as the Windows
// backend hands them over.
#include "platform/web/typed_line.h"

#include "platform/common/line_hand_over.h"
#include "platform/web/host_requests.h"

#include <cstdint>

namespace platform::web {

namespace {

constexpr char lineFeed = '\n';

// What one request leaves to the next: a line feed, the end of input, or
// the rest of a cut line.
common::LineHandOver line;

constexpr int32_t terminalLineSize = 4096;
char typedLine[terminalLineSize];
int32_t heldFrom = 0;
int32_t heldTo = 0;
bool heldEndsLine = false; // the held bytes run to the end of the line

// Whether the bytes that readPiece gave last end the line.
bool pieceEndsLine = false;

int32_t handHeld(char* at, int32_t room) {
    int32_t n = heldTo - heldFrom < room ? heldTo - heldFrom : room;
    for (int32_t i = 0; i < n; ++i) {
        at[i] = typedLine[heldFrom + i];
    }
    heldFrom += n;
    pieceEndsLine = heldFrom == heldTo && heldEndsLine;
    return n;
}

// The next bytes of the typed line, as many as there is room for: the bytes,
// 0 for the end-of-input key, or -1 for a failed read.
int32_t readPiece(char* at, int32_t room) {
    if (heldFrom < heldTo) {
        return handHeld(at, room);
    }
    int32_t n = readRequest(typedLine, terminalLineSize);
    if (n <= 0) {
        return n;
    }
    heldFrom = 0;
    heldTo = n;
    heldEndsLine = typedLine[n - 1] == lineFeed;
    return handHeld(at, room);
}

// A Windows console's read, as the Windows backend takes it: a line that
// fills the request and goes on is cut, its rest left in the console.
int32_t readConsole(char* area, int32_t capacity) {
    int32_t n = readRequest(area, capacity);
    if (n == capacity && area[capacity - 1] != lineFeed) {
        return line.cutLine(area, capacity);
    }
    return n;
}

} // namespace

int32_t readTerminal(char* area, int32_t capacity) {
    line.beginRequest();
    if (hostOnWindows()) {
        return readConsole(area, capacity);
    }
    if (int32_t owed = line.handOwed(area); owed >= 0) {
        return owed;
    }
    // The last byte of the area is kept for the CR. When the text fills the
    // rest, one more byte tells whether the line ends there.
    int32_t length = 0;
    for (;;) {
        int32_t room = capacity - 1 - length;
        int32_t n = readPiece(area + length, room > 0 ? room : 1);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            return length == 0 ? 0 : line.endLastLine(area, length, capacity);
        }
        length += n;
        if (pieceEndsLine) {
            return line.endLine(area, length - 1, capacity);
        }
        if (length == capacity) {
            return line.cutLine(area, capacity);
        }
    }
}

bool discardRestOfTypedLine() {
    if (!line.takeCut()) {
        return true;
    }
    char rest[132];
    const bool console = hostOnWindows();
    for (;;) {
        int32_t n = console ? readRequest(rest, sizeof rest) : readPiece(rest, sizeof rest);
        if (n < 0) {
            return false;
        }
        // The end-of-input key in mid-line ends the line; on a Windows
        // console a read of nothing is no line end.
        if (n == 0) {
            return !console;
        }
        if (console ? rest[n - 1] == lineFeed : pieceEndsLine) {
            return true;
        }
    }
}

} // namespace platform::web
