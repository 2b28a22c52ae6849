// The free-form READ of one integer, over the fake platform: null values,
// repeat counts, quotes and parentheses, line ends, blocks, and the errors.
#include "console/connections.h"
#include "console/number_input.h"
#include "console/output_statement.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/case_names.h"
#include "tests/support/same_bytes.h"
#include "tests/unit/report_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;
using testing_support::readReport;
using testing_support::sameBytes;

constexpr int32_t untouched = -99; // what the variable holds before the READ

// The outcome of one or more READs: the values read, or the error that
// ended the run.
struct ReadOutcome {
    std::vector<int32_t> values;
    std::optional<int> exitCode;
    int error = 0;
    std::string statement;
};

ReadOutcome readValues(fake::Settings settings, int count) {
    fake::reset(std::move(settings));
    console::openConsoleConnections();
    ReadOutcome outcome;
    outcome.exitCode = fake::runPiece([&] {
        for (int i = 0; i < count; ++i) {
            int32_t variable = untouched;
            console::readInteger(variable);
            outcome.values.push_back(variable);
        }
    });
    std::string errors = fake::written(platform::Stream::Error);
    if (outcome.exitCode) {
        auto report = readReport(errors);
        EXPECT_TRUE(report.has_value()) << "stderr: " << escaped(errors);
        if (report) {
            outcome.error = report->number;
            outcome.statement = report->statement;
        }
    } else {
        EXPECT_EQ(errors, "");
    }
    return outcome;
}

// Typed lines as a console hands them over: one line, CR LF included, per
// read request.
std::vector<std::string> consoleLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end + 2;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

enum class Where { Both, Console, Redirected };

struct ReadCase {
    const char* name;
    std::string input;
    int32_t value; // expected when error is 0; untouched for a null value
    int error;
    Where where = Where::Both;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

const ReadCase readCases[] = {
    {"Plain", "5\r\n", 5, 0},
    {"BlanksAndTabsAround", " \t 5\t \r\n", 5, 0},
    {"PlusSign", "+5\r\n", 5, 0},
    {"MinusSign", "-5\r\n", -5, 0},
    {"LeadingZeros", "007\r\n", 7, 0},
    {"NineDigits", "123456789\r\n", 123456789, 0},
    {"TenDigitsWithLeadingZeros", "0000000013\r\n", 13, 0},
    {"TenDigits", "2147483647\r\n", 2147483647, 0},
    {"DigitsEndedByLf", "42\n", 42, 0},
    {"DigitsThenLetter", "42x\r\n", 0, 6101},
    {"DigitsThenQuote", "42'\r\n", 0, 6101},
    {"SignAlone", "-\r\n", 0, 0},
    {"EmptyLinesSkipped", "\r\n \t\r\n\r\n5\r\n", 5, 0},
    {"CommaAloneIsNull", ",\r\n", untouched, 0},
    {"SlashAloneIsNull", "/9\r\n", untouched, 0},
    {"CommaEndsValue", "5,6\r\n", 5, 0},
    {"BlankEndsValue", "5 6\r\n", 5, 0},
    {"SlashEndsValue", "5/\r\n", 5, 0},
    {"RepeatCount", "3*7\r\n", 7, 0},
    {"RepeatCountThenBlankIsNull", "3* 7\r\n", untouched, 0},
    {"RepeatCountThenLineEndIsNull", "3*\r\n7\r\n", untouched, 0},
    {"NegativeRepeatCount", "-1*7\r\n", 7, 0},
    {"ZeroRepeatCount", "0*7\r\n", 0, 6502},
    {"AsteriskAlone", "*7\r\n", 0, 6502},
    {"SecondRepeatCount", "2*3*4\r\n", 0, 6503},
    {"BadRepeatCount", "x*7\r\n", 0, 6101},
    {"OverflowingRepeatCount", "9999999999*7\r\n", 0, 6100},
    {"LettersAfterNumber", "12abc\r\n", 0, 6101},
    {"Overflow", "2147483648\r\n", 0, 6100},
    {"Smallest", "-2147483648\r\n", -2147483647 - 1, 0},
    {"Based", "16#ff\r\n", 255, 0},
    {"BadBase", "37#1\r\n", 0, 6303},
    {"SecondNumberSign", "16#1#2\r\n", 0, 6302},
    {"Quoted", "'5'\r\n", 0, 6504},
    {"DoubleQuoted", "\"5\"\r\n", 0, 6504},
    {"Parenthesised", "(5)\r\n", 0, 6504},
    {"ParenthesisOverLineEnd", "(\r\n5)\r\n", 0, 6504},
    {"ParenthesisedWithComma", "(5,6)\r\n", 0, 6504},
    // Inside parentheses a comma is text of the value, not its end.
    {"CommaInsideParentheses", "(,)\r\n", 0, 6504},
    {"EmptyQuotesAreNull", "''\r\n", untouched, 0},
    // The LF right after the closing quote is stepped back, so that it ends
    // the line: read on past it, the READ would need a line that is not
    // there.
    {"ClosingQuoteThenLf", "''\n", untouched, 0},
    {"EmptyParenthesesAreNull", "( )\r\n", untouched, 0},
    {"QuotePairInsideQuotes", "''''\r\n", 0, 6504},
    // The first byte of the line after a quoted line end is lost, so the
    // x goes and the quote that follows it closes an empty text.
    {"QuotedLineEndDropsFirstByte", "'\r\nx'\r\n", untouched, 0},
    // A closing quote that stands first on the line is that lost byte.
    {"QuoteFirstOnLineDoesNotClose", "'\r\n'\r\n", 0, 6501},
    {"CtrlZLine", "\x1a\r\n", 0, 6501, Where::Console},
    {"NumberThenCtrlZ", "12\x1a\r\n", 0, 6501, Where::Console},
    {"CtrlZEndsDigits",
     "5\x1a"
     "7\r\n",
     5, 0, Where::Redirected},
    {"CtrlZBeforeDigits",
     "\x1a"
     "5\r\n",
     0, 0, Where::Redirected},
    {"EmptyInput", "", 0, 6501},
    {"NoLineEnd", "5", 5, 0, Where::Redirected},
    {"OnlyBlanks", "   \r\n \r\n", 0, 6501},
    {"ConsoleLineOf130", "5" + std::string(129, ' ') + "\r\n", 5, 0, Where::Console},
    {"ConsoleLineOf131", "5" + std::string(130, ' ') + "\r\n", 0, 6407, Where::Console},
    {"LongRedirectedLine", std::string(300, ' ') + "42\r\n", 42, 0, Where::Redirected},
    {"LongPlainItem", std::string(300, '0') + "5\r\n", 0, 6101, Where::Redirected},
    {"LongQuotedItem", "'" + std::string(300, '7') + "'\r\n", 0, 6504, Where::Redirected},
};

void checkOutcome(const ReadCase& c, const ReadOutcome& outcome) {
    if (c.error != 0) {
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.statement, "READ");
        return;
    }
    ASSERT_FALSE(outcome.exitCode.has_value()) << "ended with " << outcome.error;
    ASSERT_EQ(outcome.values.size(), 1U);
    EXPECT_EQ(outcome.values[0], c.value);
}

std::vector<ReadCase> casesFor(Where where) {
    std::vector<ReadCase> cases;
    for (const ReadCase& c : readCases) {
        if (c.where == Where::Both || c.where == where) {
            cases.push_back(c);
        }
    }
    return cases;
}

class ReadAtConsoleTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadAtConsoleTest, GivesValueOrError) {
    checkOutcome(GetParam(), readValues(fake::atConsole(consoleLines(GetParam().input)), 1));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadAtConsoleTest, testing::ValuesIn(casesFor(Where::Console)),
                         testing_support::byName);

// A file hands out as much as each request asks for.
class ReadRedirectedTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRedirectedTest, GivesValueOrError) {
    checkOutcome(GetParam(), readValues(fake::redirected(GetParam().input), 1));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadRedirectedTest, testing::ValuesIn(casesFor(Where::Redirected)),
                         testing_support::byName);

// Where each READ starts: one READ per line, whatever the line held after
// its value.
struct SequenceCase {
    const char* name;
    std::string input;
    std::vector<int32_t> values;
    friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

const SequenceCase sequenceCases[] = {
    {"RestOfLineDropped", "5 6\r\n7\r\n", {5, 7}},
    {"LineEndsInLfAlone", "5 6\n7\n", {5, 7}},
    {"NullValueDropsLine", ",4\r\n7\r\n", {untouched, 7}},
    {"RepeatCountThenLineEndDropsNextLine", "3*\r\n8\r\n9\r\n", {untouched, 9}},
    // A lone CR ends the value, and the rest of the input up to the next LF
    // is skipped with it.
    {"LinesEndedByCr", "5\r6\r7\n8\n", {5, 8}},
};

class ReadSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(ReadSequenceTest, RedirectedReadsStartOnTheNextLine) {
    const SequenceCase& c = GetParam();
    ReadOutcome outcome = readValues(fake::redirected(c.input), static_cast<int>(c.values.size()));
    EXPECT_FALSE(outcome.exitCode.has_value());
    EXPECT_EQ(outcome.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadSequenceTest, testing::ValuesIn(sequenceCases),
                         testing_support::byName);

// A full block of 132 bytes ends nowhere in particular: what stands across
// its end is read on from the next block.
struct BoundaryCase {
    const char* name;
    std::string input;
    std::vector<int32_t> values;
    friend void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }
};

const BoundaryCase boundaryCases[] = {
    {"NumberSplit", std::string(129, ' ') + "12345\r\n", {12345}},
    {"QuotePairSplit", std::string(131, ' ') + "''\r\n7\r\n", {untouched, 7}},
    {"LineEndSplit", std::string(129, ' ') + "42\r\n9\r\n", {42, 9}},
    {"LineEndEndsFullBlock", std::string(128, ' ') + "42\r\n9\r\n", {42, 9}},
};

class ReadAcrossBlocksTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(ReadAcrossBlocksTest, ReadsOnIntoTheNextBlock) {
    const BoundaryCase& c = GetParam();
    ReadOutcome outcome = readValues(fake::redirected(c.input), static_cast<int>(c.values.size()));
    EXPECT_FALSE(outcome.exitCode.has_value()) << "error " << outcome.error;
    EXPECT_EQ(outcome.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadAcrossBlocksTest, testing::ValuesIn(boundaryCases),
                         testing_support::byName);

// A block shorter than 132 bytes ends its line: a pipe that delivers the
// digits of one number in two writes gives two lines.
TEST(ReadInteger, ShortBlockFromAPipeEndsTheLine) {
    fake::Settings settings;
    settings.reads = {{"12"}, {"34\n"}};
    ReadOutcome outcome = readValues(settings, 2);
    EXPECT_EQ(outcome.values, (std::vector<int32_t>{12, 34}));
}

TEST(ReadInteger, AtConsoleTheRestOfTheTypedLineIsDropped) {
    ReadOutcome outcome = readValues(fake::atConsole({"5 6\r\n", "7\r\n"}), 2);
    EXPECT_EQ(outcome.values, (std::vector<int32_t>{5, 7}));
}

TEST(ReadInteger, AtConsoleRepeatCountThenLineEndWaitsForAnotherLine) {
    ReadOutcome outcome = readValues(fake::atConsole({"3*\r\n", "8\r\n", "9\r\n"}), 2);
    EXPECT_EQ(outcome.values, (std::vector<int32_t>{untouched, 9}));
}

TEST(ReadInteger, NoLineEndThenAnotherReadIsTheEndOfInput) {
    ReadOutcome outcome = readValues(fake::redirected("5"), 2);
    EXPECT_EQ(outcome.values, (std::vector<int32_t>{5}));
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.error, 6501);
}

TEST(ReadInteger, FailedReadIsReported) {
    fake::Settings settings;
    settings.reads = {{"", true}};
    ReadOutcome outcome = readValues(settings, 1);
    EXPECT_EQ(outcome.error, 6500);
    EXPECT_EQ(outcome.statement, "READ");
}

TEST(ReadInteger, ReadFailingInTheMiddleOfALineIsReported) {
    fake::Settings settings;
    settings.reads = {{std::string(131, ' ') + "1"}, {"", true}};
    ReadOutcome outcome = readValues(settings, 1);
    EXPECT_EQ(outcome.error, 6500);
}

TEST(ReadInteger, EveryReadRequestAsksForOneBlock) {
    readValues(fake::redirected(std::string(500, ' ') + "5\r\n"), 1);
    ASSERT_FALSE(fake::readCapacities().empty());
    for (int32_t capacity : fake::readCapacities()) {
        EXPECT_EQ(capacity, 132);
    }
}

// The READ's side of the open line: at a console it ends the prompt's line
// before the user types and closes it once the typed line is read;
// redirected, it writes nothing and leaves the line open. A prompt of two
// items is composed in the buffer that the console's READ then reads into:
// the typed line is read, not the prompt.
TEST(ReadInteger, OpenLineAfterAPrompt) {
    struct Case {
        const char* name;
        fake::Settings settings;
        std::vector<std::string> prompt;
        std::string output;
        bool lineOpenAfter;
    };
    const Case cases[] = {
        {"AtConsole", fake::atConsole({"5\r\n"}), {"Q?"}, "Q?\r\n", false},
        {"AtConsoleComposed", fake::atConsole({"5\r\n"}), {"Q", "?"}, "Q?\r\n", false},
        {"Redirected", fake::redirected("5\r\n"), {"Q?"}, "Q?", true},
        {"RedirectedComposed", fake::redirected("5\r\n"), {"Q", "?"}, "Q?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset(c.settings);
        console::openConsoleConnections();
        int32_t value = 0;
        auto exit = fake::runPiece([&] {
            console::beginConsoleWrite();
            for (const std::string& item : c.prompt) {
                console::putCharacterItem(item.data(), static_cast<int32_t>(item.size()));
            }
            console::endConsoleWrite();
            console::readInteger(value);
        });
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(value, 5);
        EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output), c.output);
        EXPECT_EQ(console::outputConnection().lineIsOpen(), c.lineOpenAfter);
    }
}

} // namespace
