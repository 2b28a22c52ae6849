// One typed line from a terminal, handed over as a console hands it over.
#include "platform/platform.h"
#include "platform/posix/standard_input.h"

#include <cstdint>

namespace platform::posix {

namespace {

// A terminal hands over one line per request, ended by LF. A console ends
// it with CR LF, and its request of N bytes gives a longer line's first N
// bytes: a line of N-1 characters therefore arrives as those and the CR,
// and its LF comes with the next request.
bool lineFeedOwed = false;

// Whether the last request stopped before the line's end: the terminal then
// keeps the rest of the line for whoever reads next.
bool lineCut = false;

} // namespace

int32_t readTerminal(char* area, int32_t capacity) {
    lineCut = false;
    if (lineFeedOwed) {
        lineFeedOwed = false;
        area[0] = '\n';
        return 1;
    }
    if (capacity < 2) {
        return static_cast<int32_t>(readOnce(area, capacity));
    }
    ssize_t n = readOnce(area, capacity - 1);
    if (n <= 0) {
        return n < 0 ? -1 : 0;
    }
    if (area[n - 1] == '\n') {
        area[n - 1] = '\r';
        area[n] = '\n';
        return static_cast<int32_t>(n + 1);
    }
    if (n < capacity - 1) {
        return static_cast<int32_t>(n); // the end-of-input key in mid-line
    }
    ssize_t more = readOnce(area + n, 1);
    if (more <= 0) {
        return static_cast<int32_t>(n);
    }
    if (area[n] == '\n') {
        area[n] = '\r';
        lineFeedOwed = true;
    } else {
        lineCut = true;
    }
    return capacity;
}

} // namespace platform::posix

namespace platform {

void discardRestOfInputLine() {
    if (!posix::lineCut) {
        return;
    }
    posix::lineCut = false;
    // A terminal hands over at most one line per request, so a request never
    // takes what was typed after the line's end.
    char rest[132];
    for (;;) {
        ssize_t n = posix::readOnce(rest, sizeof rest);
        if (n <= 0 || rest[n - 1] == '\n') {
            return;
        }
    }
}

} // namespace platform
