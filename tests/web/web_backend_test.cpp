// The web backend's decisions, compiled for this machine over a scripted
// host: what a failed write means on a POSIX system (the common table of
// the POSIX backend's reasons, by Node's names of the errors) and on
// Windows, which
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
#include "tests/unit/write_failure_cases.h"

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
using write_failure_cases::WriteFailureCase;

// On a POSIX system, by the name that Node.js gives the error: the reason
// that the POSIX backend gives for the same error.
class FailedPosixWrite : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(FailedPosixWrite, HasTheReasonOfItsError) {
    const WriteFailureCase& test = GetParam();
    host.descriptorOpen = test.descriptorOpen;
    host.answers = {{-1, test.errorName}};
    platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    EXPECT_EQ(result.accepted, -1);
    EXPECT_EQ(result.reason, test.reason);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailedPosixWrite,
                         testing::ValuesIn(write_failure_cases::writeFailureCases),
                         testing_support::byName);

// A name that stands for no error of the system's, such as the one Node.js
// gives an error that it does not know, is another failure.
TEST(FailedPosixWrite, WithAnUnknownNameIsAnotherFailure) {
    host.answers = {{-1, "UNKNOWN"}};
    platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    EXPECT_EQ(result.accepted, -1);
    EXPECT_EQ(result.reason, WriteFailure::Other);
}

struct WindowsWriteCase {
    const char* name;
    friend void PrintTo(const WindowsWriteCase& test, std::ostream* out) { *out << test.name; }
    const char* failure;
    WriteFailure reason;
};

// On Windows: ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_LOCK_VIOLATION
// as Node.js names them; nothing else is a reason.
class FailedWindowsWrite : public testing::TestWithParam<WindowsWriteCase> {};

TEST_P(FailedWindowsWrite, HasTheReasonOfItsError) {
    const WindowsWriteCase& test = GetParam();
    host.onWindows = true;
    host.answers = {{-1, test.failure}};
    platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    EXPECT_EQ(result.accepted, -1);
    EXPECT_EQ(result.reason, test.reason);
}

const WindowsWriteCase windowsWriteCases[] = {
    {"DiskFull", "ENOSPC", WriteFailure::NoSpace},
    {"AccessDenied", "EPERM", WriteFailure::AccessDenied},
    {"LockViolation", "EBUSY", WriteFailure::LockViolation},
    {"InvalidHandle", "EBADF", WriteFailure::Other},
    {"NoAccessToTheBytes", "EACCES", WriteFailure::Other},
    {"PipeGone", "EPIPE", WriteFailure::Other},
};

INSTANTIATE_TEST_SUITE_P(Errors, FailedWindowsWrite, testing::ValuesIn(windowsWriteCases),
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
