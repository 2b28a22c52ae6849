// The web backend's decisions, compiled for this machine over a scripted
// host: what a failed write means on a POSIX system and on Windows, which
// failed reads are the end of input, and the requests made again while a
// descriptor is not ready. The hosts only report (platform/web/host.h), so
// these are the backend's alone; the program-level tests cannot bring most
// of them about (Node.js 22 on Windows gives no EOF error for a closed pipe,
// wine no ERROR_LOCK_VIOLATION). Each case runs in a process of its own, so
// that the backend's remembered answers start anew.
#include "platform/common/stream_line.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>

namespace {

// One answer of the host to a request: the count, or -1 and the failure.
struct Answer {
    int32_t result;
    std::string failure{}; // none unless the request failed
};

struct ScriptedHost {
    bool onWindows = false;
    bool descriptorOpen = true;
    std::deque<Answer> answers; // for reads and writes alike, in turn
    std::string failure;        // the last answer's
    int sleeps = 0;
} host;

int32_t answer() {
    if (host.answers.empty()) {
        ADD_FAILURE() << "the backend made a request that the case did not expect";
        return -1;
    }
    Answer next = host.answers.front();
    host.answers.pop_front();
    host.failure = next.failure;
    return next.result;
}

} // namespace

extern "C" {
void tarih_host_failure(char* area, int32_t capacity) {
    std::strncpy(area, host.failure.c_str(), static_cast<std::size_t>(capacity) - 1);
    area[capacity - 1] = 0;
}
int32_t tarih_host_on_windows() { return host.onWindows ? 1 : 0; }
int32_t tarih_host_is_character_device(int32_t /*stream*/) { return 0; }
int32_t tarih_host_is_terminal(int32_t /*stream*/) { return 0; }
int32_t tarih_host_is_stream(int32_t /*stream*/) { return 0; }
int32_t tarih_host_is_open(int32_t /*stream*/) { return host.descriptorOpen ? 1 : 0; }
int32_t tarih_host_write(int32_t /*stream*/, const char* /*bytes*/, int32_t /*count*/) {
    return answer();
}
int32_t tarih_host_read(char* area, int32_t capacity) {
    int32_t n = answer();
    for (int32_t i = 0; i < n && i < capacity; ++i) {
        area[i] = 'x';
    }
    return n;
}
void tarih_host_sleep(int32_t /*milliseconds*/) { ++host.sleeps; }
}

namespace {

using platform::WriteFailure;

struct WriteCase {
    const char* name;
    friend void PrintTo(const WriteCase& test, std::ostream* out) { *out << test.name; }
    const char* failure;
    bool onWindows;
    bool descriptorOpen;
    WriteFailure reason;
};

class FailedWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrite, HasTheReasonOfItsSystem) {
    const WriteCase& test = GetParam();
    host.onWindows = test.onWindows;
    host.descriptorOpen = test.descriptorOpen;
    host.answers = {{-1, test.failure}};
    platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    EXPECT_EQ(result.accepted, -1);
    EXPECT_EQ(static_cast<int>(result.reason), static_cast<int>(test.reason));
}

const WriteCase writeCases[] = {
    {"PosixNoSpace", "ENOSPC", false, true, WriteFailure::NoSpace},
    {"PosixQuota", "EDQUOT", false, true, WriteFailure::NoSpace},
    {"PosixFileTooLarge", "EFBIG", false, true, WriteFailure::NoSpace},
    {"PosixAccess", "EACCES", false, true, WriteFailure::AccessDenied},
    {"PosixPermission", "EPERM", false, true, WriteFailure::AccessDenied},
    // EBADF: open but not for writing is a denied access; closed is none.
    {"PosixReadOnlyDescriptor", "EBADF", false, true, WriteFailure::AccessDenied},
    {"PosixClosedDescriptor", "EBADF", false, false, WriteFailure::Other},
    {"PosixNoLock", "ENOLCK", false, true, WriteFailure::LockViolation},
    {"PosixReaderGone", "EPIPE", false, true, WriteFailure::Other},
    // On Windows: ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_LOCK_VIOLATION
    // as Node.js names them; nothing else is a reason.
    {"WindowsDiskFull", "ENOSPC", true, true, WriteFailure::NoSpace},
    {"WindowsAccessDenied", "EPERM", true, true, WriteFailure::AccessDenied},
    {"WindowsLockViolation", "EBUSY", true, true, WriteFailure::LockViolation},
    {"WindowsInvalidHandle", "EBADF", true, true, WriteFailure::Other},
    {"WindowsNoAccessToTheBytes", "EACCES", true, true, WriteFailure::Other},
    {"WindowsPipeGone", "EPIPE", true, true, WriteFailure::Other},
};

INSTANTIATE_TEST_SUITE_P(Reasons, FailedWrite, testing::ValuesIn(writeCases),
                         testing_support::byName);

// A descriptor left non-blocking, or a signal: the same request again,
// after a pause, until it is done.
TEST(NotReady, WriteIsMadeAgainUntilItIsTaken) {
    host.answers = {{-1, "EAGAIN"}, {-1, "EINTR"}, {-1, "EWOULDBLOCK"}, {3}};
    platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    EXPECT_EQ(result.accepted, 3);
    EXPECT_EQ(static_cast<int>(result.reason), static_cast<int>(WriteFailure::None));
    EXPECT_EQ(host.sleeps, 3);
}

TEST(NotReady, ReadIsMadeAgainUntilBytesCome) {
    host.answers = {{-1, "EAGAIN"}, {5}};
    char area[132];
    EXPECT_EQ(platform::backend::readInputRequest(area, sizeof area), 5);
    EXPECT_EQ(host.sleeps, 1);
}

struct ReadCase {
    const char* name;
    friend void PrintTo(const ReadCase& test, std::ostream* out) { *out << test.name; }
    const char* failure;
    int32_t result;
};

class FailedRead : public testing::TestWithParam<ReadCase> {};

TEST_P(FailedRead, IsTheEndOfInputOrAFailure) {
    host.answers = {{-1, GetParam().failure}};
    char area[132];
    EXPECT_EQ(platform::backend::readInputRequest(area, sizeof area), GetParam().result);
    EXPECT_EQ(host.sleeps, 0);
}

const ReadCase readCases[] = {
    {"PipeClosedOnWindows", "EOF", 0}, // ERROR_BROKEN_PIPE, as earlier builds of Node.js give it
    {"PipeGone", "EPIPE", 0},          // a reader of a pipe whose writer has gone, on some systems
    {"InputOutputError", "EIO", -1},   // and failed reads
    {"IsADirectory", "EISDIR", -1},    // of a directory
    {"BadDescriptor", "EBADF", -1},    // of no open descriptor
};

INSTANTIATE_TEST_SUITE_P(Reads, FailedRead, testing::ValuesIn(readCases), testing_support::byName);

} // namespace
