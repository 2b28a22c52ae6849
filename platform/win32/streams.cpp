// The standard handles of a 32-bit Windows console program: what each one
// is, and the write and read requests made on them.
//
// Only the Win32 calls themselves are used: no C stream or low-level I/O of
// the C library, so nothing translates line ends and nothing buffers.
#include "platform/platform.h"

#include <cstdint>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

HANDLE handleOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Error:
        return GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

bool isAbsent(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

WriteFailure writeFailureOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL: // 112
        return WriteFailure::NoSpace;
    case ERROR_ACCESS_DENIED: // 5
        return WriteFailure::AccessDenied;
    case ERROR_LOCK_VIOLATION: // 33
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

} // namespace

bool isCharacterDevice(Stream stream) {
    HANDLE handle = handleOf(stream);
    if (isAbsent(handle)) {
        return true;
    }
    SetLastError(NO_ERROR);
    DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return true; // the type cannot be told
    }
    return type == FILE_TYPE_CHAR;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    DWORD written = 0;
    if (!WriteFile(handleOf(stream), bytes, static_cast<DWORD>(count), &written, nullptr)) {
        return {-1, writeFailureOf(GetLastError())};
    }
    return {static_cast<int32_t>(written), WriteFailure::None};
}

int32_t readInput(char* area, int32_t capacity) {
    DWORD got = 0;
    if (!ReadFile(handleOf(Stream::Input), area, static_cast<DWORD>(capacity), &got, nullptr)) {
        // The writer of a pipe has closed its end: that is the end of input.
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return static_cast<int32_t>(got);
}

} // namespace platform
