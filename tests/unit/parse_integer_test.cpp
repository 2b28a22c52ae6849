// The conversion of an item's text: decimal, signs, based numbers, limits.
#include "console/parse_integer.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row of the table: a text and what parsing it must give. Rows whose error is not 0 carry 0 as
// a filler value, which is not compared.
struct ParseCase {
    const char* name;
    std::string text;
    int32_t value; // when error is 0
    int32_t error;
    // gtest finds this friend by argument-dependent lookup and prints the row by its name, so
    // control bytes and bytes above 127 in the text stay out of the parameter's printout.
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }
};

class ParseIntegerTest : public testing::TestWithParam<ParseCase> {};

// The text goes in as a C string, so a row could not test bytes after a zero byte. The error is
// compared for each row, the value only where success is expected.
TEST_P(ParseIntegerTest, GivesValueOrError) {
    const ParseCase& c = GetParam();
    console::ParsedInteger parsed = console::parseInteger(c.text.c_str());
    EXPECT_EQ(parsed.error, c.error) << "text \"" << c.text << "\"";
    if (c.error == 0) {
        EXPECT_EQ(parsed.value, c.value) << "text \"" << c.text << "\"";
    }
}

// The smallest value is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int. The
// Ctrl-Z texts are split into two literals because \x takes as many hex digits as follow, and
// "abc" or "5" would join the escape. 4294967312 is 2^32 + 16, so a base that wrapped at 32 bits
// would pass for 16. Based digits fill a 32-bit pattern: FFFFFFFF is -1, and its negation is 1.
const ParseCase parseCases[] = {
    {"Digit", "5", 5, 0},
    {"Empty", "", 0, 0},
    {"Plus", "+5", 5, 0},
    {"Minus", "-5", -5, 0},
    {"LeadingZeros", "007", 7, 0},
    {"SignAlonePlus", "+", 0, 0},
    {"SignAloneMinus", "-", 0, 0},
    {"Largest", "2147483647", 2147483647, 0},
    {"LargestPlusOne", "2147483648", 0, 6100},
    {"TenDigitsOverflowEarly", "3000000000", 0, 6100},
    {"ElevenDigits", "99999999999", 0, 6100},
    {"Smallest", "-2147483648", -2147483647 - 1, 0},
    {"SmallestMinusOne", "-2147483649", 0, 6100},
    {"SmallestWithLeadingZero", "-02147483648", 0, 6100},
    {"SmallestWithPlusSign", "+2147483648", 0, 6100},
    {"NegativeLargest", "-2147483647", -2147483647, 0},
    {"LettersAfterDigits", "12abc", 0, 6101},
    {"DecimalPoint", "3.0", 0, 6101},
    {"TrailingPoint", "3.", 0, 6101},
    {"Exponent", "1e2", 0, 6101},
    {"CStyleHex", "0x10", 0, 6101},
    {"DoubleSign", "--5", 0, 6101},
    {"TrailingSign", "5-", 0, 6101},
    {"ByteAbove127", "5\xe7", 0, 6101},
    {"ControlCharacter", "5\x01", 0, 6101},
    {"CtrlZEndsDecimal",
     "12\x1a"
     "abc",
     12, 0},
    {"CtrlZFirst",
     "\x1a"
     "5",
     0, 0},
    {"HexLower", "16#ff", 255, 0},
    {"HexNoBase", "#FF", 255, 0},
    {"HexBaseZero", "0#ff", 255, 0},
    {"Binary", "2#101", 5, 0},
    {"NegativeHex", "-16#FF", -255, 0},
    {"BaseWithoutDigits", "16#", 0, 0},
    {"AllBitsSet", "16#FFFFFFFF", -1, 0},
    {"HighBitOnly", "16#80000000", -2147483647 - 1, 0},
    {"PatternOverflow", "16#100000000", 0, 6100},
    {"Base36", "36#zz", 1295, 0},
    {"BaseTenLimit", "10#2147483647", 2147483647, 0},
    {"BaseTenOverflow", "10#2147483648", 0, 6100},
    {"NegatedPattern", "-16#FFFFFFFF", 1, 0},
    {"DigitNotBelowBase", "2#12", 0, 6101},
    {"LetterBeyondBase", "16#g", 0, 6101},
    {"SignInBase", "16#-1", 0, 6101},
    {"CtrlZInBase", "16#f\x1a", 0, 6101},
    {"BaseOne", "1#1", 0, 6303},
    {"Base37", "37#1", 0, 6303},
    {"HugeBase", "4294967312#1", 0, 6100},
    {"SecondNumberSign", "16#1#2", 0, 6302},
    {"SecondNumberSignAtOnce", "16##", 0, 6302},
};

INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerTest, testing::ValuesIn(parseCases),
                         testing_support::byName);

} // namespace
