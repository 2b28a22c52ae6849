// The standard streams on POSIX systems: what each descriptor is, the write
// and read requests made on them, and the discard of a cut line's rest.
//
// Standard input is read as a terminal's typed line, over this backend's
// terminal (typed_line.h, terminal_line.h), or as the block of a file or a
// stream, which the common piece makes whole when a stream's writer handed
// over part of a line (stream_line.h). What a failed write means is the
// common rule over errno (write_failure.h). A descriptor left non-blocking
// is waited for and the request made again, on the path of a failed
// request only (descriptor_requests.h).
#include "platform/common/remembered_answer.h"
#include "platform/common/stream_line.h"
#include "platform/common/typed_line.h"
#include "platform/common/write_failure.h"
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

} // namespace

bool isCharacterDevice(Stream stream) {
    struct stat info {};
    if (fstat(descriptorOf(stream), &info) != 0) {
        return true; // a closed descriptor counts as a device, as an absent handle does
    }
    return S_ISCHR(info.st_mode);
}

namespace {

// What follows a write(2) that failed, apart from writeStream, whose every
// call is one record or one line end. Inlined there or not, bench/run counts
// the same user instructions.
WriteResult writeAfterFailure(Stream stream, const char* bytes, int32_t count) {
    const int descriptor = descriptorOf(stream);
    int error = errno;
    while (posix::isWorthAnotherRequest(error, descriptor, POLLOUT)) {
        ssize_t n = write(descriptor, bytes, static_cast<size_t>(count));
        if (n >= 0) {
            return {static_cast<int32_t>(n), WriteFailure::None};
        }
        error = errno;
    }
    return {-1, common::writeFailureOf(error, stream)};
}

} // namespace

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    int descriptor = descriptorOf(stream);
    ssize_t n = write(descriptor, bytes, static_cast<size_t>(count));
    if (n < 0) {
        return writeAfterFailure(stream, bytes, count);
    }
    return {static_cast<int32_t>(n), WriteFailure::None};
}

namespace {

// What standard input is, asked at the first request that needs to know.
common::RememberedAnswer fromTerminal;

} // namespace

namespace backend {

// Open at all, whatever for: F_GETFL fails on a closed descriptor alone.
bool isOpenStream(Stream stream) { return fcntl(descriptorOf(stream), F_GETFL) != -1; }

int32_t readInputRequest(char* area, int32_t capacity) {
    ssize_t n = posix::readOnce(area, static_cast<std::size_t>(capacity));
    if (n < 0) {
        return errno == EPIPE ? 0 : -1;
    }
    return static_cast<int32_t>(n);
}

bool isStreamInput() {
    struct stat info {};
    return fstat(STDIN_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

} // namespace backend

int32_t readInput(char* area, int32_t capacity) {
    // Asked once, not per block.
    if (fromTerminal.ask(posix::isTerminalInput)) {
        return common::readTypedLine(area, capacity);
    }
    return common::readStreamBlock(area, capacity);
}

// Only a terminal's typed line is ever cut short by a read: the block of a
// file or a stream leaves nothing that belongs to someone else.
bool discardRestOfInputLine() { return common::discardRestOfTypedLine(); }

} // namespace platform
