// The host's terminal, as the typed line reads it: one line per request,
// ended by CR LF.
//
// The host's terminal hands over at most one line per read, as a terminal in
// canonical mode does: up to its LF, or what was typed when the end-of-input
// key was pressed. A page's terminal hands over the lines that its user
// ended with Enter (its Ctrl-D at the start of a line is the key), and so
// does a POSIX system's terminal under Node.js, whose line Node.js reads
// without its settings: only LF ends it. Those are read as the common typed
// line (platform/common/typed_line.cpp), over the host's read request.
//
// A Windows console hands over its lines in a console's own shape already,
// ended by CR LF, and the end-of-input key Ctrl-Z at the start of a line as
// a read of nothing: its reads are handed over as they come, as the Windows
// backend hands them over.
#include "platform/web/terminal_line.h"

#include "platform/common/line_hand_over.h"
#include "platform/common/typed_line.h"
#include "platform/web/host_requests.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char lineFeed = '\n';

// What a Windows console's request leaves to the next: the rest of a cut
// line.
common::LineHandOver consoleLine;

// A Windows console's read, as the Windows backend takes it: a line that
// fills the request and goes on is cut, its rest left in the console.
int32_t readConsole(char* area, int32_t capacity) {
    consoleLine.beginRequest();
    int32_t n = web::readRequest(area, capacity);
    if (n == capacity && area[capacity - 1] != lineFeed) {
        return consoleLine.cutLine(area, capacity);
    }
    return n;
}

// The rest of a Windows console's cut line, up to its line end; a read of
// nothing is no line end there.
bool discardRestOfConsoleLine() {
    if (!consoleLine.takeCut()) {
        return true;
    }
    char rest[132];
    for (;;) {
        int32_t n = web::readRequest(rest, sizeof rest);
        if (n <= 0) {
            return false;
        }
        if (rest[n - 1] == lineFeed) {
            return true;
        }
    }
}

} // namespace

namespace backend {

// The host's read gives at most the typed line, and 0 for the end-of-input
// key at the start of a line; the line's text when it was pressed in
// mid-line.
int32_t readTypedBytes(char* area, int32_t capacity) { return web::readRequest(area, capacity); }

bool endsTypedLine(char byte) { return byte == lineFeed; }

// The host's terminal is always set the same way.
void noteShortTypedBytes() {}

// The host tells no hang-up from the end-of-input key.
bool typedInputStopped() { return false; }

} // namespace backend

namespace web {

int32_t readTerminal(char* area, int32_t capacity) {
    if (hostOnWindows()) {
        return readConsole(area, capacity);
    }
    return common::readTypedLine(area, capacity);
}

// Only the way that read the last line can have cut it: the other finds no
// cut, and asks the host nothing.
bool discardRestOfTerminalLine() {
    return discardRestOfConsoleLine() && common::discardRestOfTypedLine();
}

} // namespace web

} // namespace platform
