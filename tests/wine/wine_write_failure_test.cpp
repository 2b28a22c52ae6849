// The two write failures of the Windows build that a redirected standard
// output cannot cause from Linux: a handle opened for reading only (error 5)
// and a file whose bytes another handle holds locked (error 33). The
// launcher unwritable_output.exe starts the program with such a standard
// output; both are a denied write, reported as 6421 at the first record.
// Where the system does not enforce the lock, the locked case is skipped.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace program_tests {
namespace {

struct UnwritableCase {
    const char* name;
    friend void PrintTo(const UnwritableCase& test, std::ostream* out) { *out << test.name; }
    const char* mode; // the launcher's first argument
};

// The launcher's exit code when a locked region does not refuse a write.
constexpr int lockNotEnforced = 77;

class WineUnwritableOutput : public testing::TestWithParam<UnwritableCase> {};

TEST_P(WineUnwritableOutput, IsADeniedWrite) {
    const char* program = std::getenv("TARIH_PROGRAM");
    const char* launcher = std::getenv("TARIH_OUTPUT_LAUNCHER");
    ASSERT_TRUE(program != nullptr && launcher != nullptr)
        << "TARIH_PROGRAM and TARIH_OUTPUT_LAUNCHER must name the Windows programs";
    process_runner::TemporaryDirectory directory;
    process_runner::Command command;
    command.argv = {"wine", launcher, GetParam().mode, "output.txt", program};
    command.environment = process_runner::inheritedEnvironment();
    command.workingDirectory = directory.path();
    command.timeout = std::chrono::seconds(20);
    process_runner::Outcome outcome =
        process_runner::run(command, {process_runner::Input::file("3\r\n25\r\n\r\n")});
    if (outcome.exited && outcome.exitCode == lockNotEnforced) {
        GTEST_SKIP() << "this system lets a write through a region that another handle holds "
                        "locked (wine 8 does not enforce LockFileEx), so error 33 cannot come";
    }

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6421, "WRITE");
    std::optional<std::string> written = directory.readFile("output.txt");
    ASSERT_TRUE(written) << "the launcher made no output file";
    EXPECT_PRED_FORMAT2(sameBytes, *written, "");
}

const UnwritableCase unwritableCases[] = {
    {"OpenedForReadingOnly", "read-only"},
    {"LockedByAnotherHandle", "locked"},
};

INSTANTIATE_TEST_SUITE_P(Wine, WineUnwritableOutput, testing::ValuesIn(unwritableCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
