// The reasons of failed writes on a POSIX system, one table for each
// backend that decides them by the common rule
// (platform/common/write_failure.cpp): the POSIX backend, given the errno
// that write(2) left, and the web backend, given the name by which Node.js
// names that error.
#pragma once

#include "platform/platform.h"

#include <cerrno>
#include <ostream>

namespace write_failure_cases {

struct WriteFailureCase {
    const char* name;
    friend void PrintTo(const WriteFailureCase& test, std::ostream* out) { *out << test.name; }
    const char* errorName; // as a POSIX system names the error, and Node.js with it
    int error;             // its errno here
    bool descriptorOpen;   // whether the stream's descriptor is open at all
    platform::WriteFailure reason;
};

using platform::WriteFailure;

inline const WriteFailureCase writeFailureCases[] = {
    {"NoSpace", "ENOSPC", ENOSPC, true, WriteFailure::NoSpace},
    {"Quota", "EDQUOT", EDQUOT, true, WriteFailure::NoSpace},
    {"FileTooLarge", "EFBIG", EFBIG, true, WriteFailure::NoSpace},
    {"Access", "EACCES", EACCES, true, WriteFailure::AccessDenied},
    {"Permission", "EPERM", EPERM, true, WriteFailure::AccessDenied},
    // EBADF: open, but not for writing, is a denied access; closed is none.
    {"ReadOnlyDescriptor", "EBADF", EBADF, true, WriteFailure::AccessDenied},
    {"ClosedDescriptor", "EBADF", EBADF, false, WriteFailure::Other},
    {"NoLock", "ENOLCK", ENOLCK, true, WriteFailure::LockViolation},
    // Anything else is another failure.
    {"ReaderGone", "EPIPE", EPIPE, true, WriteFailure::Other},
    {"InputOutputError", "EIO", EIO, true, WriteFailure::Other},
};

} // namespace write_failure_cases
