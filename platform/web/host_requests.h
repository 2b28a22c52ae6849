// Requests on the host's standard streams, made again where a careful reader
// makes them again, and the name of the failure of one that failed, with
// the error number that it stands for. Shared by the files of the web
// backend that read and write.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::web {

// Whether the host runs on Windows. Asked once.
bool hostOnWindows();

// Whether the last request failed for the reason of that name, as the host
// names it (host.h).
bool failedWith(std::string_view name);

// The errno of this target's <errno.h> that the last failure's name stands
// for, as a POSIX system's errors are named: one of those by which a failed
// write is told apart (platform/common/write_failure.h), or 0 for any other.
int failureNumber();

// One read request of standard input: the bytes read, 0 when the read gave
// none, or -1; made again, after a pause, while the descriptor is not ready
// or a signal cut it short.
int32_t readRequest(char* area, int32_t capacity);

// One write request: the bytes taken or -1, made again the same way.
int32_t writeRequest(int32_t stream, const char* bytes, int32_t count);

} // namespace platform::web
