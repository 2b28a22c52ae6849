// What the files of the POSIX backend share about the standard descriptors:
// the plain read request, waiting for a descriptor that is not ready, and
// the typed line at a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform::posix {

// One read(2) of standard input. A signal that cut it short before any byte
// came, and a descriptor left non-blocking that has nothing yet (it is
// waited for), make the same request again.
ssize_t readOnce(char* area, std::size_t capacity);

// Waits until poll(2) reports the events on the descriptor, or anything
// else that ends the wait (an error, a hang-up), for at most the timeout in
// milliseconds (-1: no limit). The events reported, or -1 when poll failed.
int waitUntilReady(int descriptor, short events, int timeout);

// Whether standard input is a terminal; it also takes note of how the
// terminal is set. Asked once, at the first read.
bool isTerminalInput();

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

} // namespace platform::posix
