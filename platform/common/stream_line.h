// A block of standard input that is no typed line, made whole when a stream
// handed over only part of its line: the logic is written once here, over a
// read request that each backend gives. Part of no backend: the backends
// include it, nothing above them does.
#pragma once

#include <cstdint>

// What each backend gives the block below: its own two calls on standard
// input, chosen with the backend for the whole build.
namespace platform::backend {

// One read request of at most capacity bytes: the bytes read, 0 at the end
// of input (a pipe whose writer has closed its end included), -1 for a
// failed read.
int32_t readInputRequest(char* area, int32_t capacity);

// Whether standard input is a pipe, a FIFO or a socket: a stream whose
// writer may hand over a line in pieces. Asked once.
bool isStreamInput();

} // namespace platform::backend

namespace platform::common {

// One block of standard input read with the backend's request, as
// platform::readInput gives it for a file or a stream.
int32_t readStreamBlock(char* area, int32_t capacity);

} // namespace platform::common
