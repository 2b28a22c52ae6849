// The built program when the system refuses its writes on standard output,
// for each reason it may give (refusing_write.cpp, preloaded into the
// program's process). Every form ends the run as the native program does:
// the Node.js form takes the reason from Node's name for the error, and
// Node names some of them UNKNOWN, Linux's EDQUOT and ENOLCK among them.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace fault_tests {
namespace {

using process_runner::Input;
using process_runner::Outcome;
using process_runner::OutputTo;
using program_tests::exitedWith;
using program_tests::isReport;
using program_tests::programCommand;
using program_tests::sameBytes;

struct RefusedWriteCase {
    const char* name;
    friend void PrintTo(const RefusedWriteCase& test, std::ostream* out) { *out << test.name; }
    int error;
    int exitCode;
    int reportNumber; // 0: no report, the lines are lost and the dialogue goes on
};

class PosixRefusedWrite : public testing::TestWithParam<RefusedWriteCase> {};

TEST_P(PosixRefusedWrite, EndsTheRunAsTheReasonSays) {
    const RefusedWriteCase& test = GetParam();
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["LD_PRELOAD"] = TARIH_REFUSING_WRITE_LIBRARY;
    environment["TARIH_REFUSED_WRITE_ERRNO"] = std::to_string(test.error);
    // A sanitizer's run-time would have to come first of the libraries.
    environment["ASAN_OPTIONS"] += ":verify_asan_link_order=0";
    Outcome outcome = process_runner::run(programCommand(environment),
                                          {Input::file("3\r\n25\r\n\r\n"), OutputTo::Pipe, {}});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, test.exitCode);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, "");
    if (test.reportNumber != 0) {
        EXPECT_PRED_FORMAT3(isReport, outcome.err, test.reportNumber, "WRITE");
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(PosixRefusals, PosixRefusedWrite,
                         testing::Values(
                             // No space: the first record fails and the run ends there.
                             RefusedWriteCase{"NoSpace", ENOSPC, 1, 6422},
                             RefusedWriteCase{"QuotaReached", EDQUOT, 1, 6422},
                             RefusedWriteCase{"FileTooLarge", EFBIG, 1, 6422},
                             // Access denied, or a lock in the way.
                             RefusedWriteCase{"AccessDenied", EACCES, 1, 6421},
                             RefusedWriteCase{"NotPermitted", EPERM, 1, 6421},
                             RefusedWriteCase{"NoLock", ENOLCK, 1, 6421},
                             // Any other failure loses the lines.
                             RefusedWriteCase{"InputOutput", EIO, 0, 0}),
                         testing_support::byName);

} // namespace
} // namespace fault_tests
