// Requests on the standard descriptors, made again where a careful reader
// makes them again: after a signal, and while a descriptor is not ready.
// Shared by the files of the POSIX backend that read and write.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform::posix {

// One read(2) of standard input. A signal that cut it short before any byte
// came, and a descriptor left non-blocking that has nothing yet (it is
// waited for), make the same request again.
ssize_t readOnce(char* area, std::size_t capacity);

// Whether a request on the descriptor that failed with the error is made
// again: after a signal, and after a wait for the events of a descriptor
// that was not ready.
bool isWorthAnotherRequest(int error, int descriptor, short events);

// Waits until poll(2) reports the events on the descriptor, or anything
// else that ends the wait (an error, a hang-up), for at most the timeout in
// milliseconds (-1: no limit). The events reported, or -1 when poll failed.
int waitUntilReady(int descriptor, short events, int timeout);

} // namespace platform::posix
