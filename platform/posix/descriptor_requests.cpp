// The read request on standard input and the wait for a descriptor, as the
// POSIX backend makes them.
//
// A parent may leave a descriptor non-blocking (O_NONBLOCK belongs to the
// open file, which the program shares): a request that would have to wait
// then fails with EAGAIN. It is not a failure: the descriptor is waited for
// with poll(2) and the same request made again. Only the path of a failed
// request does any of this; a request that succeeds costs nothing more.
#include "platform/posix/descriptor_requests.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform::posix {

int waitUntilReady(int descriptor, short events, int timeout) {
    pollfd watched{descriptor, events, 0};
    for (;;) {
        int ready = poll(&watched, 1, timeout);
        if (ready >= 0) {
            return ready == 0 ? 0 : watched.revents;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

bool isWorthAnotherRequest(int error, int descriptor, short events) {
    if (error == EINTR) {
        return true;
    }
    return (error == EAGAIN || error == EWOULDBLOCK) && waitUntilReady(descriptor, events, -1) >= 0;
}

namespace {

// What follows a read(2) of standard input that failed, apart from readOnce,
// whose every call is one block or one typed line. Inlined there or not,
// bench/run counts the same user instructions.
ssize_t readAfterFailure(char* area, std::size_t capacity) {
    int error = errno;
    while (isWorthAnotherRequest(error, STDIN_FILENO, POLLIN)) {
        ssize_t n = read(STDIN_FILENO, area, capacity);
        if (n >= 0) {
            return n;
        }
        error = errno;
    }
    errno = error;
    return -1;
}

} // namespace

ssize_t readOnce(char* area, std::size_t capacity) {
    ssize_t n = read(STDIN_FILENO, area, capacity);
    if (n < 0) {
        return readAfterFailure(area, capacity);
    }
    return n;
}

} // namespace platform::posix
