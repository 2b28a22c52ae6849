// The standard streams in WebAssembly: what each one is, and the write and
// read requests made on them, each one request to the host.
//
// As on POSIX systems, a pipe, a FIFO or a socket hands over what its
// writer has written so far: a block from one that has no line end is made
// whole before it is handed over (completeStreamLine), so that a cut line
// never passes for a whole one. A regular file's block, and a request that
// ends in a line end, are handed over as they came.
#include "platform/common/remembered_answer.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "platform/web/standard_input.h"

#include <cstdint>

namespace platform {

namespace {

int32_t indexOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return 0;
    case Stream::Output:
        return 1;
    case Stream::Error:
        return 2;
    }
    return -1;
}

WriteFailure writeFailureOf(int32_t failure) {
    switch (failure) {
    case web::hostWriteNoSpace:
        return WriteFailure::NoSpace;
    case web::hostWriteAccessDenied:
        return WriteFailure::AccessDenied;
    case web::hostWriteLockViolation:
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

} // namespace

bool isCharacterDevice(Stream stream) {
    return tarih_host_is_character_device(indexOf(stream)) != 0;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    int32_t n = tarih_host_write(indexOf(stream), bytes, count);
    if (n < 0) {
        return {-1, writeFailureOf(n)};
    }
    return {n, WriteFailure::None};
}

namespace {

constexpr char lineFeed = '\n';

// After a stream's last line that had no line end came alone, the next
// request gives the end of input that followed it.
bool streamEndOwed = false;

// What standard input is, asked at the first request that needs to know.
common::RememberedAnswer fromTerminal;
common::RememberedAnswer fromStream;

// A read of standard input that gave count bytes (0 < count < capacity) and
// no line end at their end. From a stream, further requests fill the rest of
// the area until the block ends in a line end, the area is full, or the end
// of input comes: then the bytes so far are the last line, and the end of
// input is owed to the next request. A failed request drops the bytes so
// far. Anything else (a regular file at its end) keeps its block as it came.
[[gnu::cold, gnu::noinline]] int32_t completeStreamLine(char* area, int32_t count,
                                                        int32_t capacity) {
    if (!fromStream.ask([] { return tarih_host_is_stream_input() != 0; })) {
        return count;
    }
    while (count < capacity && area[count - 1] != lineFeed) {
        int32_t n = tarih_host_read(area + count, capacity - count);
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

int32_t readInput(char* area, int32_t capacity) {
    // Asked once, not per block.
    if (fromTerminal.ask([] { return tarih_host_is_terminal_input() != 0; })) {
        return web::readTerminal(area, capacity);
    }
    if (streamEndOwed) {
        streamEndOwed = false;
        return 0;
    }
    int32_t n = tarih_host_read(area, capacity);
    if (n > 0 && n < capacity && area[n - 1] != lineFeed) {
        return completeStreamLine(area, n, capacity);
    }
    return n;
}

} // namespace platform
