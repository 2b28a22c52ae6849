// The Windows backend's decisions about the error numbers its calls leave,
// run on any host: several of these failures never happen under wine (a
// lock that holds, a pipe broken during a read, a network that refuses the
// log-on), so only here does each number meet its rule.
#include "platform/win32/error_rules.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using platform::WriteFailure;

struct ErrorCase {
    const char* name;
    friend void PrintTo(const ErrorCase& test, std::ostream* out) { *out << test.name; }
    std::uint32_t error;
};

template <typename Answer> struct AnsweredCase : ErrorCase { Answer answer; };

// Every error that a write names, and ones it leaves to Other: a full disk
// of another kind, a broken pipe, a device error, 0, and the largest
// number.
using WriteCase = AnsweredCase<WriteFailure>;

class Win32WriteFailure : public testing::TestWithParam<WriteCase> {};

TEST_P(Win32WriteFailure, IsTheReasonOfItsErrorNumber) {
    const WriteCase& test = GetParam();
    EXPECT_EQ(platform::win32::writeFailureOf(test.error), test.answer) << "error " << test.error;
}

const WriteCase writeCases[] = {
    {{"DiskFull", 112}, WriteFailure::NoSpace},
    {{"AccessDenied", 5}, WriteFailure::AccessDenied},
    {{"LockViolation", 33}, WriteFailure::LockViolation},
    {{"Success", 0}, WriteFailure::Other},
    {{"InvalidHandle", 6}, WriteFailure::Other},
    {{"SharingViolation", 32}, WriteFailure::Other},
    {{"HandleDiskFull", 39}, WriteFailure::Other},
    {{"BrokenPipe", 109}, WriteFailure::Other},
    {{"NoData", 232}, WriteFailure::Other},
    {{"IoDevice", 1117}, WriteFailure::Other},
    {{"DiskFullPlus65536", 112 + 65536}, WriteFailure::Other},
    {{"Largest", 0xFFFFFFFFu}, WriteFailure::Other},
};

INSTANTIATE_TEST_SUITE_P(Errors, Win32WriteFailure, testing::ValuesIn(writeCases),
                         testing_support::byName);

// A failed read of standard input: the end of the input only for a pipe
// whose writer has gone; everything else is a failed read.
using ReadCase = AnsweredCase<bool>;

class Win32ReadFailure : public testing::TestWithParam<ReadCase> {};

TEST_P(Win32ReadFailure, IsTheEndOfInputOnlyForABrokenPipe) {
    const ReadCase& test = GetParam();
    EXPECT_EQ(platform::win32::isEndOfInput(test.error), test.answer) << "error " << test.error;
}

const ReadCase readCases[] = {
    {{"BrokenPipe", 109}, true},       {{"Success", 0}, false},
    {{"AccessDenied", 5}, false},      {{"InvalidHandle", 6}, false},
    {{"NotEnoughMemory", 8}, false},   {{"InvalidParameter", 87}, false},
    {{"MoreData", 234}, false},        {{"OperationAborted", 995}, false},
    {{"IoDevice", 1117}, false},       {{"BrokenPipePlus256", 109 + 256}, false},
    {{"Largest", 0xFFFFFFFFu}, false},
};

INSTANTIATE_TEST_SUITE_P(Errors, Win32ReadFailure, testing::ValuesIn(readCases),
                         testing_support::byName);

// A COMSPEC that did not start: passed over for the system's interpreter
// when its file is not there or may not be opened, and for nothing else.
using ComspecCase = AnsweredCase<bool>;

class Win32ComspecFailure : public testing::TestWithParam<ComspecCase> {};

TEST_P(Win32ComspecFailure, FallsBackOnlyWhenTheFileCannotBeOpened) {
    const ComspecCase& test = GetParam();
    EXPECT_EQ(platform::win32::fallsBackFromComspec(test.error), test.answer)
        << "error " << test.error;
}

const ComspecCase comspecCases[] = {
    {{"FileNotFound", 2}, true},
    {{"PathNotFound", 3}, true},
    {{"AccessDenied", 5}, true},
    {{"InvalidDrive", 15}, true},
    {{"NotReady", 21}, true},
    {{"SharingViolation", 32}, true},
    {{"BadNetPath", 53}, true},
    {{"NetworkAccessDenied", 65}, true},
    {{"BadDevType", 66}, true},
    {{"BadNetName", 67}, true},
    {{"InvalidName", 123}, true},
    {{"BadPathname", 161}, true},
    {{"FilenameExcedRange", 206}, true},
    {{"NoNetwork", 1222}, true},
    {{"NetworkUnreachable", 1231}, true},
    {{"LogonFailure", 1326}, true},
    // The file is there and is no program, or the system cannot start it.
    {{"Success", 0}, false},
    {{"NotEnoughMemory", 8}, false},
    {{"BadFormat", 11}, false},
    {{"LockViolation", 33}, false},
    {{"InvalidParameter", 87}, false},
    {{"BadExeFormat", 193}, false},
    {{"ExeMachineTypeMismatch", 216}, false},
    {{"ElevationRequired", 740}, false},
    {{"LogonFailurePlus1", 1327}, false},
    {{"Largest", 0xFFFFFFFFu}, false},
};

INSTANTIATE_TEST_SUITE_P(Errors, Win32ComspecFailure, testing::ValuesIn(comspecCases),
                         testing_support::byName);

} // namespace
