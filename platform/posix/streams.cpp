// The standard streams on POSIX systems: what each descriptor is, and the
// write and read requests made on them.
#include "platform/platform.h"
#include "platform/posix/standard_input.h"

#include <cerrno>
#include <cstdint>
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

WriteFailure writeFailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoSpace;
    case EACCES:
    case EPERM:
        return WriteFailure::AccessDenied;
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

// What follows a write(2) that failed: it is made again when a signal cut it
// short before any byte went, and otherwise it is the failure. Kept apart
// from writeStream, whose every call is one record or one line end.
[[gnu::cold, gnu::noinline]] WriteResult writeAfterFailure(int descriptor, const char* bytes,
                                                           int32_t count) {
    ssize_t n = -1;
    while (n < 0 && errno == EINTR) {
        n = write(descriptor, bytes, static_cast<size_t>(count));
    }
    if (n < 0) {
        return {-1, writeFailureOf(errno)};
    }
    return {static_cast<int32_t>(n), WriteFailure::None};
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

namespace posix {

ssize_t readOnce(char* area, std::size_t capacity) {
    ssize_t n = 0;
    do {
        n = read(STDIN_FILENO, area, capacity);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace posix

int32_t readInput(char* area, int32_t capacity) {
    // Standard input stays what it was at start-up: asked once, not per block.
    static const bool fromTerminal = isatty(STDIN_FILENO) != 0;
    if (fromTerminal) {
        return posix::readTerminal(area, capacity);
    }
    ssize_t n = posix::readOnce(area, static_cast<size_t>(capacity));
    if (n < 0) {
        return errno == EPIPE ? 0 : -1;
    }
    return static_cast<int32_t>(n);
}

} // namespace platform
