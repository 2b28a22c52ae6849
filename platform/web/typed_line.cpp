// One typed line from the terminal, handed over as a console hands it over:
// one line per request, ended by CR LF.
//
// The host waits for the whole line (the user edits it there and ends it
// with Enter) and keeps it; each request takes as much of it as fits. A
// request of N bytes gives a longer line's first N bytes, and the rest stays
// for the next request, or for the discard of the rest of the line. A line
// of N-1 characters arrives as those and the CR, and its LF comes with the
// next request.
#include "platform/web/typed_line.h"

#include "platform/common/console_line.h"
#include "platform/platform.h"
#include "platform/web/host.h"

#include <cstdint>

namespace platform::web {

namespace {

// The length of what the host still keeps of the current line, without its
// line end; -1 when the next request waits for a new line.
int32_t lineLeft = -1;

// What one request leaves to the next: a line feed, or the rest of a cut
// line, which the host keeps.
common::ConsoleLine line;

} // namespace

int32_t readTerminal(char* area, int32_t capacity) {
    line.beginRequest();
    if (int32_t owed = line.handOwed(area); owed >= 0) {
        return owed;
    }
    if (lineLeft < 0) {
        int32_t length = tarih_host_read_line();
        if (length == hostLineEnd) {
            return 0;
        }
        if (length < 0) {
            return -1;
        }
        lineLeft = length;
    }
    // Text that fills the area and goes on, or ends exactly at its end, is
    // handed over without its line end: the line end's CR would not fit.
    if (lineLeft >= capacity) {
        tarih_host_take_line(area, capacity);
        lineLeft -= capacity;
        return line.cutLine(area, capacity);
    }
    int32_t length = lineLeft;
    tarih_host_take_line(area, length);
    lineLeft = -1;
    return line.endLine(area, length, capacity);
}

} // namespace platform::web

namespace platform {

// The host keeps only lines that the user has ended, so the rest of a line
// cut short has always ended.
bool discardRestOfInputLine() {
    if (!web::line.takeCut()) {
        return true;
    }
    tarih_host_drop_line();
    web::lineLeft = -1;
    return true;
}

} // namespace platform
