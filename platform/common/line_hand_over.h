// How a typed line is handed over, request by request, in the shape a
// console gives it, whatever a backend reads it from: what one read request
// leaves to the next. It is no part of the console layer above the platform
// (console/): only the backends that read typed lines keep one, and only
// they include it.
//
// A console ends its line with CR LF, and its request of N bytes gives a
// longer line's first N bytes: a line of N-1 characters therefore arrives as
// those and the CR, and its LF comes with the next request. A line that the
// end-of-input key ended leaves the end of input to the next request. A
// request that stopped before the line's end leaves the rest of the line
// where whoever reads next would find it, until the backend's discard takes
// it.
#pragma once

#include <cstdint>

namespace platform::common {

// One thread reads standard input, so nothing guards it.
class LineHandOver {
  public:
    // Starts a request: that the last one cut its line is forgotten.
    void beginRequest() { lineCut = false; }

    // What the request owes from the line before, with no read: 1 with the
    // LF of a line whose CR filled the last request, 0 for the end of input
    // after a line that the end-of-input key ended; -1 when nothing is owed.
    int32_t handOwed(char* area) {
        if (lineFeedOwed) {
            lineFeedOwed = false;
            area[0] = '\n';
            return 1;
        }
        if (endOfInputOwed) {
            endOfInputOwed = false;
            return 0;
        }
        return -1;
    }

    // The line's text is area[0, length): CR LF follows it, or the CR alone
    // when only that fits. The count handed over.
    int32_t endLine(char* area, int32_t length, int32_t capacity) {
        area[length] = '\r';
        if (length + 1 == capacity) {
            lineFeedOwed = true;
            return capacity;
        }
        area[length + 1] = '\n';
        return length + 2;
    }

    // The same for a line that the end-of-input key ended in mid-line: the
    // next request gives the end of input, as a file that stops without a
    // line end does.
    int32_t endLastLine(char* area, int32_t length, int32_t capacity) {
        endOfInputOwed = true;
        return endLine(area, length, capacity);
    }

    // The line's text filled the request and the line goes on: all of it is
    // handed over. A full request that ends in LF is a line that ended
    // there, so a line feed quoted into the line that falls on that byte is
    // handed over as the CR a console gives in its place for a line that
    // does not fit.
    int32_t cutLine(char* area, int32_t capacity) {
        if (area[capacity - 1] == '\n') {
            area[capacity - 1] = '\r';
        }
        lineCut = true;
        return capacity;
    }

    // Whether the last request cut its line, asked by the discard of its
    // rest: the cut is then forgotten.
    bool takeCut() {
        const bool cut = lineCut;
        lineCut = false;
        return cut;
    }

  private:
    bool lineFeedOwed = false;
    bool endOfInputOwed = false;
    bool lineCut = false;
};

} // namespace platform::common
