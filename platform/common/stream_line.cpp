// The block of a file or a stream: one request, and for a stream whose block
// stops in mid-line, the requests that complete that line.
//
// A pipe, a FIFO or a socket hands over what its writer has written so far:
// a writer that makes a line in two writes gives its first part alone. Its
// block is then made whole before it is handed over (completeStreamLine), so
// that a cut line never passes for a whole one. A regular file's block, and
// a request that ends in a line end, are handed over as they came.
#include "platform/common/stream_line.h"

#include "platform/common/remembered_answer.h"

#include <cstdint>

namespace platform::common {

namespace {

constexpr char lineFeed = '\n';

// After a stream's last line that had no line end came alone, the next
// request gives the end of input that followed it.
bool streamEndOwed = false;

RememberedAnswer fromStream;

// A read of standard input that gave count bytes (0 < count < capacity) and
// no line end at their end. From a stream, further requests fill the rest of
// the area until the block ends in a line end, the area is full, or the end
// of input comes: then the bytes so far are the last line, and the end of
// input is owed to the next request. A failed request drops the bytes so
// far: the statement that needed them fails anyway, and a line without its
// end is never handed over. Anything else (a regular file at its end) keeps
// its block as it came. Inlined into readStreamBlock or not, bench/run counts
// the same user instructions.
int32_t completeStreamLine(char* area, int32_t count, int32_t capacity) {
    if (!fromStream.ask(backend::isStreamInput)) {
        return count;
    }
    while (count < capacity && area[count - 1] != lineFeed) {
        int32_t n = backend::readInputRequest(area + count, capacity - count);
        if (n == 0) {
            streamEndOwed = true;
            break;
        }
        if (n < 0) {
            return -1;
        }
        count += n;
    }
    return count;
}

} // namespace

int32_t readStreamBlock(char* area, int32_t capacity) {
    if (streamEndOwed) {
        streamEndOwed = false;
        return 0;
    }
    int32_t n = backend::readInputRequest(area, capacity);
    if (n > 0 && n < capacity && area[n - 1] != lineFeed) {
        return completeStreamLine(area, n, capacity);
    }
    return n;
}

} // namespace platform::common
