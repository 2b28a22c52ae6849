// The standard streams in WebAssembly: what each one is, and the write and
// read requests made on them, each one request to the host.
//
// Standard input is read as a terminal's typed line (typed_line.h), or
// as the block of a file or a stream, which the common piece makes whole
// when a stream's writer handed over part of a line (stream_line.h), as on
// POSIX systems.
#include "platform/common/remembered_answer.h"
#include "platform/common/stream_line.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "platform/web/typed_line.h"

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

// What standard input is, asked at the first request that needs to know.
common::RememberedAnswer fromTerminal;

} // namespace

namespace backend {

int32_t readInputRequest(char* area, int32_t capacity) { return tarih_host_read(area, capacity); }

bool isStreamInput() { return tarih_host_is_stream_input() != 0; }

} // namespace backend

int32_t readInput(char* area, int32_t capacity) {
    // Asked once, not per block.
    if (fromTerminal.ask([] { return tarih_host_is_terminal_input() != 0; })) {
        return web::readTerminal(area, capacity);
    }
    return common::readStreamBlock(area, capacity);
}

} // namespace platform
