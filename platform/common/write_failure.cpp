// The reasons of a failed write, by errno: no space (the device, the
// user's quota, the largest file the process may write), a denied access,
// a lock that stands in the way; anything else is another failure.
#include "platform/common/write_failure.h"

#include <cerrno>

namespace platform::common {

// EBADF comes for a closed descriptor, and for one that is open but not for
// writing: that one refuses the program access, as a read-only file does.
WriteFailure writeFailureOf(int error, Stream stream) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoSpace;
    case EACCES:
    case EPERM:
        return WriteFailure::AccessDenied;
    case EBADF:
        return backend::isOpenStream(stream) ? WriteFailure::AccessDenied : WriteFailure::Other;
    case ENOLCK:
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

} // namespace platform::common
