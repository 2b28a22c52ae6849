// The POSIX backend's write to a full non-blocking descriptor, in the
// test's own process with the backend that the program ships: the write
// fails with EAGAIN, poll(2) reports room, and another writer of the same
// pipe has filled it again by the time the write is made again, so that it
// fails with EAGAIN once more, as often as that writer is quicker. Each
// time the backend waits again, with no time limit, until the write goes
// through, and the record is written whole. write and poll are wrapped (ld
// --wrap) so that each case decides how many times the descriptor is found
// full, and sees each wait.
#include "platform/platform.h"
#include "tests/support/case_names.h"
#include "tests/support/descriptors.h"
#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

// The backend's calls of write and poll come here, and these call the real ones.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" ssize_t __real_write(int descriptor, const void* bytes, size_t count);
extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count);
extern "C" int __real_poll(pollfd* descriptors, nfds_t count, int timeout);
extern "C" int __wrap_poll(pollfd* descriptors, nfds_t count, int timeout);
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

// One wait of the backend: on which descriptor, for what, for how long.
struct Wait {
    int descriptor;
    short events;
    int timeout;
    bool operator==(const Wait&) const = default;
    friend void PrintTo(const Wait& wait, std::ostream* out) {
        *out << "{descriptor " << wait.descriptor << ", events 0x" << std::hex << wait.events
             << std::dec << ", timeout " << wait.timeout << "}";
    }
};

// What the wrapped calls do and see while a case's write is made.
struct Watch {
    bool on = false;
    int fullTimesLeft = 0; // writes on standard output still to find it full
    int writes = 0;
    std::vector<Wait> waits;
};

Watch watch;

} // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count) {
    if (watch.on && descriptor == STDOUT_FILENO) {
        ++watch.writes;
        if (watch.fullTimesLeft > 0) {
            --watch.fullTimesLeft;
            errno = EAGAIN;
            return -1;
        }
    }
    return __real_write(descriptor, bytes, count);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" int __wrap_poll(pollfd* descriptors, nfds_t count, int timeout) {
    if (watch.on) {
        for (nfds_t i = 0; i < count; ++i) {
            watch.waits.push_back({descriptors[i].fd, descriptors[i].events, timeout});
        }
    }
    return __real_poll(descriptors, count, timeout);
}

namespace {

using testing_support::escaped;

struct FullCase {
    const char* name;
    friend void PrintTo(const FullCase& test, std::ostream* out) { *out << test.name; }
    int fullTimes; // how often the write finds the descriptor full
};

class FullDescriptor : public testing::TestWithParam<FullCase> {};

TEST_P(FullDescriptor, IsWaitedForUntilTheWriteGoesThrough) {
    const FullCase& test = GetParam();
    // Standard output is a non-blocking pipe for the case's write, and this
    // process's own again afterwards.
    process_runner::Pipe pipe = process_runner::makePipe();
    process_runner::setNonBlocking(pipe.write.get());
    process_runner::Descriptor ownOutput(dup(STDOUT_FILENO));
    ASSERT_TRUE(ownOutput.open());
    ASSERT_EQ(dup2(pipe.write.get(), STDOUT_FILENO), STDOUT_FILENO);

    const std::string record = " Burcunuz Koc.";
    watch = {true, test.fullTimes, 0, {}};
    const platform::WriteResult result = platform::writeStream(
        platform::Stream::Output, record.data(), static_cast<int32_t>(record.size()));
    watch.on = false;
    dup2(ownOutput.get(), STDOUT_FILENO);

    EXPECT_EQ(result.accepted, static_cast<int32_t>(record.size()));
    EXPECT_EQ(result.reason, platform::WriteFailure::None);
    EXPECT_EQ(watch.writes, test.fullTimes + 1)
        << "one write for each time it was full, and one more";
    // Each EAGAIN waited for on its own, for as long as it takes.
    const std::vector<Wait> waits(static_cast<std::size_t>(test.fullTimes),
                                  Wait{STDOUT_FILENO, POLLOUT, -1});
    EXPECT_EQ(watch.waits, waits);
    pipe.write.reset();
    std::string arrived;
    while (process_runner::readSome(pipe.read.get(), arrived)) {
    }
    EXPECT_EQ(escaped(arrived), escaped(record));
}

const FullCase fullCases[] = {
    {"FullOnce", 1},
    {"FullAgainAfterTheWait", 2},
    {"FullFiveTimes", 5},
};

INSTANTIATE_TEST_SUITE_P(Writes, FullDescriptor, testing::ValuesIn(fullCases),
                         testing_support::byName);

} // namespace
