// The standard streams in WebAssembly: what each one is, the write and read
// requests made on them through the host, what a failed one means, and the
// discard of a cut line's rest.
//
// Standard input is read as a terminal's typed line (terminal_line.h), or as
// the block of a file or a stream, which the common piece makes whole when a
// stream's writer handed over part of a line (stream_line.h), as on POSIX
// systems and Windows. A failed write on a POSIX system means what it means
// to the POSIX backend, by the common rule (write_failure.h); on Windows
// Node.js names Windows' own errors, whose rule is the Windows backend's.
#include "platform/common/remembered_answer.h"
#include "platform/common/stream_line.h"
#include "platform/common/write_failure.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "platform/web/host_requests.h"
#include "platform/web/terminal_line.h"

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

// A failed write on Windows, in Windows' own sense as Node.js names its
// errors: ERROR_DISK_FULL is ENOSPC, ERROR_ACCESS_DENIED is EPERM, and
// ERROR_LOCK_VIOLATION is EBUSY.
WriteFailure windowsWriteFailure() {
    if (web::failedWith("ENOSPC")) {
        return WriteFailure::NoSpace;
    }
    if (web::failedWith("EPERM")) {
        return WriteFailure::AccessDenied;
    }
    if (web::failedWith("EBUSY")) {
        return WriteFailure::LockViolation;
    }
    return WriteFailure::Other;
}

// A failed write on a POSIX system, by the common rule over the errno that
// the host's name of the failure stands for.
WriteFailure writeFailureOf(Stream stream) {
    if (web::hostOnWindows()) {
        return windowsWriteFailure();
    }
    return common::writeFailureOf(web::failureNumber(), stream);
}

} // namespace

bool isCharacterDevice(Stream stream) {
    // A stream whose type cannot be told counts as a device, as an absent
    // one does.
    return tarih_host_is_character_device(indexOf(stream)) != 0;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    int32_t n = web::writeRequest(indexOf(stream), bytes, count);
    if (n < 0) {
        return {-1, writeFailureOf(stream)};
    }
    return {n, WriteFailure::None};
}

namespace {

// What standard input is, asked at the first request that needs to know.
common::RememberedAnswer fromTerminal;

} // namespace

namespace backend {

bool isOpenStream(Stream stream) { return tarih_host_is_open(indexOf(stream)) != 0; }

// The end of input also comes as a failure: on Windows a pipe whose writer
// has closed its end gives EOF (ERROR_BROKEN_PIPE), and a reader of such a
// pipe gets EPIPE on some systems.
int32_t readInputRequest(char* area, int32_t capacity) {
    int32_t n = web::readRequest(area, capacity);
    if (n < 0 && (web::failedWith("EOF") || web::failedWith("EPIPE"))) {
        return 0;
    }
    return n;
}

bool isStreamInput() { return tarih_host_is_stream(0) == 1; }

} // namespace backend

int32_t readInput(char* area, int32_t capacity) {
    // Asked once, not per block.
    if (fromTerminal.ask([] { return tarih_host_is_terminal(0) == 1; })) {
        return web::readTerminal(area, capacity);
    }
    return common::readStreamBlock(area, capacity);
}

bool discardRestOfInputLine() { return web::discardRestOfTerminalLine(); }

} // namespace platform
