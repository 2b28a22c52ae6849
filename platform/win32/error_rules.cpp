// The error numbers are those of the Windows API, written as numbers so
// that no system header is needed; each carries its Windows name.
#include "platform/win32/error_rules.h"

namespace platform::win32 {

WriteFailure writeFailureOf(std::uint32_t error) {
    switch (error) {
    case 112: // ERROR_DISK_FULL
        return WriteFailure::NoSpace;
    case 5: // ERROR_ACCESS_DENIED
        return WriteFailure::AccessDenied;
    case 33: // ERROR_LOCK_VIOLATION
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

bool isEndOfInput(std::uint32_t error) {
    switch (error) {
    case 109: // ERROR_BROKEN_PIPE: the writer of the pipe has closed its end
        return true;
    default:
        return false;
    }
}

// A network path that cannot be reached or logged on to, a drive that is not
// ready, a file that another process holds and a name too long for the
// system are all files that may not be opened.
bool fallsBackFromComspec(std::uint32_t error) {
    switch (error) {
    case 2:    // ERROR_FILE_NOT_FOUND
    case 3:    // ERROR_PATH_NOT_FOUND
    case 5:    // ERROR_ACCESS_DENIED
    case 15:   // ERROR_INVALID_DRIVE
    case 21:   // ERROR_NOT_READY
    case 32:   // ERROR_SHARING_VIOLATION
    case 53:   // ERROR_BAD_NETPATH
    case 65:   // ERROR_NETWORK_ACCESS_DENIED
    case 66:   // ERROR_BAD_DEV_TYPE
    case 67:   // ERROR_BAD_NET_NAME
    case 123:  // ERROR_INVALID_NAME
    case 161:  // ERROR_BAD_PATHNAME
    case 206:  // ERROR_FILENAME_EXCED_RANGE
    case 1222: // ERROR_NO_NETWORK
    case 1231: // ERROR_NETWORK_UNREACHABLE
    case 1326: // ERROR_LOGON_FAILURE
        return true;
    default:
        return false;
    }
}

} // namespace platform::win32
