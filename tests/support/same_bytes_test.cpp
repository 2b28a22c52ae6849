// The byte comparison that the tests' failures are read by: it must fail
// on every difference and point at the byte where the strings part.
#include "tests/support/case_names.h"
#include "tests/support/same_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing_support::sameBytes;

struct DifferenceCase {
    const char* name;
    std::string actual;
    std::string expected;
    std::string says; // a line that the failure message holds
    friend void PrintTo(const DifferenceCase& c, std::ostream* out) { *out << c.name; }
};

const std::string run = "Hangi ay dogdunuz?(rakam olarak)\r\nYanlis ay girdiniz.";

const DifferenceCase differenceCases[] = {
    {"FirstByte", "x", "y", "differs from expected at byte 0 (lengths 1 and 1)"},
    {"LineEndMissing", run, "Hangi ay dogdunuz?(rakam olarak)\nYanlis ay girdiniz.",
     "  actual:   ... dogdunuz?(rakam olarak)\\r\\nYanlis ay girdiniz.\n"},
    {"ActualShorter", "abc", "abcd", "differs from expected at byte 3 (lengths 3 and 4)"},
    {"ExpectedShorter", "abcd", "abc", "  expected: abc\n"},
    {"WindowCutAfter", std::string(100, 'a') + "b" + std::string(100, 'c'),
     std::string(100, 'a') + "B" + std::string(100, 'c'),
     "  actual:   ..." + std::string(24, 'a') + "b" + std::string(23, 'c') + "..."},
    {"MarkUnderTheByte",
     "\x1a\x1a"
     "x",
     "\x1a\x1a"
     "y",
     "  actual:   \\x1a\\x1ax\n  expected: \\x1a\\x1ay\n" + std::string(20, ' ') + "^ byte 2"},
};

class SameBytesTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(SameBytesTest, FailsAndSaysWhere) {
    const DifferenceCase& c = GetParam();
    testing::AssertionResult result = sameBytes("actual", "expected", c.actual, c.expected);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos)
        << "the message is:\n"
        << result.message() << "\nand does not hold:\n"
        << c.says;
}

INSTANTIATE_TEST_SUITE_P(Differences, SameBytesTest, testing::ValuesIn(differenceCases),
                         testing_support::byName);

// Equal bytes pass, NUL bytes included, and a NUL does not end the
// comparison: bytes that part after one still fail.
TEST(SameBytes, EqualBytesPassAndANulEndsNothing) {
    EXPECT_TRUE(sameBytes("a", "b", run, run));
    EXPECT_TRUE(sameBytes("a", "b", "", ""));
    EXPECT_TRUE(sameBytes("a", "b", std::string("\0x", 2), std::string("\0x", 2)));
    EXPECT_FALSE(sameBytes("a", "b", std::string("\0x", 2), std::string("\0y", 2)));
}

} // namespace
