// The POSIX backend's failed writes, in the test's own process with the
// backend that the program ships: each error of the common table, left by
// write(2) on standard output, has its reason, with the descriptor open or
// closed as the case has it, which the backend asks the system itself.
// write is wrapped (ld --wrap), so that a case's write fails with its error.
#include "platform/platform.h"
#include "tests/support/case_names.h"
#include "tests/support/descriptors.h"
#include "tests/unit/write_failure_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// The backend's calls of write come here, and this calls the real one.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" ssize_t __real_write(int descriptor, const void* bytes, size_t count);
extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count);
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

int failWith = 0; // the error of the writes on standard output, while not 0

} // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count) {
    if (failWith != 0 && descriptor == STDOUT_FILENO) {
        errno = failWith;
        return -1;
    }
    return __real_write(descriptor, bytes, count);
}

namespace {

using write_failure_cases::WriteFailureCase;

class PosixWrite : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(PosixWrite, FailsForTheReasonOfItsError) {
    const WriteFailureCase& test = GetParam();
    process_runner::Descriptor ownOutput(dup(STDOUT_FILENO));
    ASSERT_TRUE(ownOutput.open());
    if (!test.descriptorOpen) {
        close(STDOUT_FILENO);
    }
    failWith = test.error;
    const platform::WriteResult result = platform::writeStream(platform::Stream::Output, "abc", 3);
    failWith = 0;
    dup2(ownOutput.get(), STDOUT_FILENO);
    EXPECT_EQ(result.accepted, -1);
    EXPECT_EQ(result.reason, test.reason);
}

INSTANTIATE_TEST_SUITE_P(Errors, PosixWrite,
                         testing::ValuesIn(write_failure_cases::writeFailureCases),
                         testing_support::byName);

} // namespace
