// The standard streams on POSIX systems: what each descriptor is, and the
// write and read requests made on them.
//
// A pipe, a FIFO or a socket hands over what its writer has written so far:
// a writer that makes a line in two writes gives its first part alone. Its
// block is then made whole before it is handed over (completeStreamLine), so
// that a cut line never passes for a whole one. A regular file's block, and a
// request that ends in a line end, are handed over as they came.
//
// A descriptor left non-blocking is waited for and the request made again,
// on the path of a failed request only (descriptor_requests.h).
#include "platform/common/remembered_answer.h"
#include "platform/platform.h"
#include "platform/posix/descriptor_requests.h"
#include "platform/posix/terminal_line.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int descriptorOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return STDIN_FILENO;
    case Stream::Output:
        return STDOUT_FILENO;
    case Stream::Error:
        return STDERR_FILENO;
    }
    return -1;
}

// EBADF comes for a closed descriptor, and for one that is open but not for
// writing: that one refuses the program access, as a read-only file does.
WriteFailure writeFailureOf(int error, int descriptor) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoSpace;
    case EACCES:
    case EPERM:
        return WriteFailure::AccessDenied;
    case EBADF:
        return fcntl(descriptor, F_GETFL) != -1 ? WriteFailure::AccessDenied : WriteFailure::Other;
    case ENOLCK:
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

} // namespace

bool isCharacterDevice(Stream stream) {
    struct stat info {};
    if (fstat(descriptorOf(stream), &info) != 0) {
        return true; // a closed descriptor counts as a device, as an absent handle does
    }
    return S_ISCHR(info.st_mode);
}

namespace {

// What follows a write(2) that failed. Kept apart from writeStream, whose
// every call is one record or one line end.
[[gnu::cold, gnu::noinline]] WriteResult writeAfterFailure(int descriptor, const char* bytes,
                                                           int32_t count) {
    int error = errno;
    while (posix::isWorthAnotherRequest(error, descriptor, POLLOUT)) {
        ssize_t n = write(descriptor, bytes, static_cast<size_t>(count));
        if (n >= 0) {
            return {static_cast<int32_t>(n), WriteFailure::None};
        }
        error = errno;
    }
    return {-1, writeFailureOf(error, descriptor)};
}

} // namespace

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    int descriptor = descriptorOf(stream);
    ssize_t n = write(descriptor, bytes, static_cast<size_t>(count));
    if (n < 0) {
        return writeAfterFailure(descriptor, bytes, count);
    }
    return {static_cast<int32_t>(n), WriteFailure::None};
}

namespace {

constexpr char lineFeed = '\n';

// After a stream's last line that had no line end came alone, the next
// request gives the end of input that followed it.
bool streamEndOwed = false;

// What standard input is, asked at the first request that needs to know.
common::RememberedAnswer fromTerminal;
common::RememberedAnswer fromStream;

bool isStreamInput() {
    struct stat info {};
    return fstat(STDIN_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

// A read of standard input that gave count bytes (0 < count < capacity) and
// no line end at their end. From a stream, further requests fill the rest of
// the area until the block ends in a line end, the area is full, or the end
// of input comes: then the bytes so far are the last line, and the end of
// input is owed to the next request. A failed request drops the bytes so
// far, as at a terminal: the statement that needed them fails anyway, and a
// line without its end is never handed over. Anything else (a regular file
// at its end) keeps its block as it came.
[[gnu::cold, gnu::noinline]] int32_t completeStreamLine(char* area, ssize_t count,
                                                        int32_t capacity) {
    if (!fromStream.ask(isStreamInput)) {
        return static_cast<int32_t>(count);
    }
    while (count < capacity && area[count - 1] != lineFeed) {
        ssize_t n = posix::readOnce(area + count, static_cast<size_t>(capacity - count));
        if (n == 0 || (n < 0 && errno == EPIPE)) {
            streamEndOwed = true;
            break;
        }
        if (n < 0) {
            return -1;
        }
        count += n;
    }
    return static_cast<int32_t>(count);
}

} // namespace

int32_t readInput(char* area, int32_t capacity) {
    // Asked once, not per block.
    if (fromTerminal.ask(posix::isTerminalInput)) {
        return posix::readTerminal(area, capacity);
    }
    if (streamEndOwed) {
        streamEndOwed = false;
        return 0;
    }
    ssize_t n = posix::readOnce(area, static_cast<size_t>(capacity));
    if (n < 0) {
        return errno == EPIPE ? 0 : -1;
    }
    if (n > 0 && n < capacity && area[n - 1] != lineFeed) {
        return completeStreamLine(area, n, capacity);
    }
    return static_cast<int32_t>(n);
}

} // namespace platform
