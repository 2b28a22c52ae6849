// One typed line from a terminal, handed over as a console hands it over:
// one line per request, ended by CR LF, whatever terminal the backend has.
//
// A terminal hands over at most one line per request: up to its line end,
// or what was typed when the end-of-input key (Ctrl-D) was pressed in
// mid-line. The line is read whole, into an area as large as a terminal's
// line, and its first bytes are handed over; the rest is held here for the
// requests after, so that only the real end of a line counts as one: a line
// feed quoted into the line (Ctrl-V) is no line end, wherever a request of
// the program's own size would have cut the line. A backend whose terminal
// hands over keys one at a time gives them so, and nothing typed after the
// line is taken from the terminal.
//
// The end-of-input key at the start of a line is the end of input (0). In
// mid-line it ends the line: the text so far is the whole line, with CR LF,
// and the next request gives the end of input, as input from a file that
// stops without a line end does. A hang-up, or a failed request, drops the
// text so far: a line that the user did not end is never handed over. Of a
// line longer than the request, whose first bytes have been handed over,
// the discard of its rest tells whether it ended.
#include "platform/common/typed_line.h"

#include "platform/common/line_hand_over.h"

#include <cstdint>

namespace platform::common {

namespace {

// What one request leaves to the next: a line feed, the end of input, or
// the rest of a cut line.
LineHandOver line;

constexpr int32_t terminalLineSize = 4096;
char typedLine[terminalLineSize];
int32_t heldFrom = 0;
int32_t heldTo = 0;
bool heldEndsLine = false; // the held bytes run to the end of the line

// Whether the bytes that readPiece gave last end the line.
bool pieceEndsLine = false;

int32_t handHeld(char* at, int32_t room) {
    const int32_t n = heldTo - heldFrom < room ? heldTo - heldFrom : room;
    for (int32_t i = 0; i < n; ++i) {
        at[i] = typedLine[heldFrom + i];
    }
    heldFrom += n;
    pieceEndsLine = heldFrom == heldTo && heldEndsLine;
    return n;
}

// The next bytes of the typed line, as many as there is room for: what is
// held, else what the backend's next request gives. The bytes, 0 for the
// end-of-input key or a terminal that stopped, -1 for a failed request.
int32_t readPiece(char* at, int32_t room) {
    if (heldFrom < heldTo) {
        return handHeld(at, room);
    }
    const int32_t n = backend::readTypedBytes(typedLine, terminalLineSize);
    if (n <= 0) {
        return n;
    }
    heldFrom = 0;
    heldTo = n;
    heldEndsLine = backend::endsTypedLine(typedLine[n - 1]);
    return handHeld(at, room);
}

} // namespace

int32_t readTypedLine(char* area, int32_t capacity) {
    line.beginRequest();
    if (int32_t owed = line.handOwed(area); owed >= 0) {
        return owed;
    }
    if (capacity < 1) {
        return 0;
    }
    // The last byte of the area is kept for the CR. When the text fills the
    // rest, one more byte tells whether the line ends there.
    int32_t length = 0;
    for (;;) {
        const int32_t room = capacity - 1 - length;
        const int32_t asked = room > 0 ? room : 1;
        const int32_t n = readPiece(area + length, asked);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            if (length == 0 || backend::typedInputStopped()) {
                return 0;
            }
            return line.endLastLine(area, length, capacity);
        }
        length += n;
        if (pieceEndsLine) {
            return line.endLine(area, length - 1, capacity);
        }
        if (length == capacity) {
            return line.cutLine(area, capacity);
        }
        // Less than was asked for, and no line end: the end-of-input key in
        // mid-line, or a terminal that no longer hands over whole lines.
        if (n < asked) {
            backend::noteShortTypedBytes();
        }
    }
}

bool discardRestOfTypedLine() {
    if (!line.takeCut()) {
        return true;
    }
    char rest[132];
    for (;;) {
        const int32_t n = readPiece(rest, sizeof rest);
        if (n < 0) {
            return false;
        }
        // The end-of-input key in mid-line ends the line; a terminal that
        // stopped does not.
        if (n == 0) {
            return !backend::typedInputStopped();
        }
        if (pieceEndsLine) {
            return true;
        }
    }
}

} // namespace platform::common
