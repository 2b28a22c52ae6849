// A program run with its standard streams redirected: input from a file, a
// pipe, a socket or nothing, output to a pipe, a file, a device or nowhere.
// The test feeds its input and collects what it wrote, within the command's
// time limit, so that no test can hang.
#pragma once

#include "tests/support/child_process.h"

#include <string>
#include <vector>

namespace process_runner {

enum class InputFrom {
    File,   // a regular file holding the bytes
    Pipe,   // a pipe fed with the bytes, then closed
    Closed, // descriptor 0 closed
    Path,   // the named path opened for reading (a directory, a device)
    // A pipe left non-blocking, as a parent may leave it, and fed slowly: a
    // line at a time (up to each LF), each once the child has taken all
    // before it and sleeps, so that the child finds it empty before every
    // line.
    NonBlockingPipe,
    // A pipe fed with the pieces in turn, each once the child has read all
    // before it, then closed: a writer that makes its lines in pieces, which
    // the child finds one at a time.
    PacedPipe,
    // A stream socket (AF_UNIX) fed as PacedPipe is, each piece once the
    // child has read all before it, then closed.
    PacedSocket,
};

struct Input {
    InputFrom from = InputFrom::File;
    std::string bytes; // for File and Pipe
    std::string path;  // for Path
    // For PacedPipe and PacedSocket.
    std::vector<std::string> pieces{};

    static Input file(std::string bytes) { return {InputFrom::File, std::move(bytes), {}}; }
    static Input pipe(std::string bytes) { return {InputFrom::Pipe, std::move(bytes), {}}; }
    static Input closed() { return {InputFrom::Closed, {}, {}}; }
    static Input fromPath(std::string path) { return {InputFrom::Path, {}, std::move(path)}; }
    static Input nonBlockingPipe(std::string bytes) {
        return {InputFrom::NonBlockingPipe, std::move(bytes), {}};
    }
    static Input pacedPipe(std::vector<std::string> pieces) {
        return {InputFrom::PacedPipe, {}, {}, std::move(pieces)};
    }
    static Input pacedSocket(std::vector<std::string> pieces) {
        return {InputFrom::PacedSocket, {}, {}, std::move(pieces)};
    }
};

enum class OutputTo {
    Pipe,       // collected
    File,       // a regular file, collected after the run
    Full,       // /dev/full: every write fails for lack of space
    NullDevice, // /dev/null: a character device that takes every byte
    Closed,     // descriptor closed
    ReaderGone, // a pipe whose reading end was closed before the start
    ReadOnly,   // a regular file open for reading only: every write fails with EBADF
    // A pipe of one page, left non-blocking, and read slowly: at most 1024
    // bytes at a time, each once the pipe is nearly full and the child
    // sleeps, so that the child finds it full whenever it holds a page.
    NonBlockingPipe,
};

struct Streams {
    Input input;
    OutputTo output = OutputTo::Pipe;
    ErrorTo error = ErrorTo::Pipe;
};

// Starts the command with the streams, waits for it (killing it and its
// process group at the time limit) and collects its output. Throws
// std::runtime_error when it cannot be started.
Outcome run(const Command& command, const Streams& streams);

} // namespace process_runner
