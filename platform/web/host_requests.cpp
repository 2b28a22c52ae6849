// The requests on the host's streams, and the names of their failures.
//
// A parent may leave a descriptor non-blocking: a request that would have
// to wait then fails with EAGAIN. It is not a failure: the same request is
// made again after a short pause (Node.js has no synchronous wait for a
// descriptor, so the pause stands in for poll(2)), up to 10 ms and longer
// after each one. Only the path of a failed request does any of this.
#include "platform/web/host_requests.h"

#include "platform/common/remembered_answer.h"
#include "platform/web/host.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace platform::web {

namespace {

// The name of the last failure; longer names are cut, and none of those
// the backend asks for is that long.
char failure[32] = "";

common::RememberedAnswer onWindows;

bool notReady() { return failedWith("EAGAIN") || failedWith("EWOULDBLOCK") || failedWith("EINTR"); }

// What follows a request that failed: the failure's name kept, and the
// request made again while the descriptor is not ready.
template <typename Request> int32_t afterFailure(Request request) {
    tarih_host_failure(failure, sizeof failure);
    for (int32_t attempt = 1; notReady(); ++attempt) {
        tarih_host_sleep(attempt < 10 ? attempt : 10);
        int32_t n = request();
        if (n >= 0) {
            return n;
        }
        tarih_host_failure(failure, sizeof failure);
    }
    return -1;
}

} // namespace

bool hostOnWindows() {
    return onWindows.ask([] { return tarih_host_on_windows() != 0; });
}

bool failedWith(std::string_view name) { return name == failure; }

int failureNumber() {
    struct NamedError {
        std::string_view name;
        int number;
    };
    // The errors by which the write rule tells a failure's reason, as
    // Node.js names a POSIX system's errors: by their errno's names. Any
    // other error is another failure, under its own number as under 0.
    static constexpr NamedError toldApart[] = {
        {"EACCES", EACCES}, {"EBADF", EBADF},   {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},
        {"ENOLCK", ENOLCK}, {"ENOSPC", ENOSPC}, {"EPERM", EPERM},
    };
    for (const NamedError& error : toldApart) {
        if (failedWith(error.name)) {
            return error.number;
        }
    }
    return 0;
}

int32_t readRequest(char* area, int32_t capacity) {
    auto request = [=] { return tarih_host_read(area, capacity); };
    int32_t n = request();
    return n >= 0 ? n : afterFailure(request);
}

int32_t writeRequest(int32_t stream, const char* bytes, int32_t count) {
    auto request = [=] { return tarih_host_write(stream, bytes, count); };
    int32_t n = request();
    return n >= 0 ? n : afterFailure(request);
}

} // namespace platform::web
