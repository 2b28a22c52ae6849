// The zodiac dialogue over the fake platform: whole runs, the validation
// loops, the sign table, and the closing pause.
#include "dialogue/fixed_text.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/case_names.h"
#include "tests/support/same_bytes.h"
#include "tests/unit/report_reading.h"
#include "tests/unit/transcript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;
using testing_support::readReport;
using testing_support::sameBytes;
using testing_support::wholeRun;

// An empty string becomes a bare CR LF, which is how the tables write Enter alone at the closing
// pause. The lines stay separate elements, one for each line typed at the console, whereas joined
// runs them together as a file would hold them.
std::vector<std::string> typedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> typed;
    for (const std::string& line : lines) {
        typed.push_back(line + "\r\n");
    }
    return typed;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// What one run left behind: its exit code and the bytes written to standard output and to standard
// error, kept apart so that a test can ask for a full transcript and an empty error stream
// separately.
struct RunResult {
    int exitCode;
    std::string output;
    std::string errors;
};

// The fake platform keeps its state outside this function, so the reset has to come before the
// program starts, and the two streams are read only after it has ended. Commands, write requests
// and read capacities can still be asked of the fake after the return, until the next reset. The
// settings are taken by value, so a caller's own copy survives the move.
RunResult run(fake::Settings settings) {
    fake::reset(std::move(settings));
    int code = fake::runProgram();
    return {code, fake::written(platform::Stream::Output), fake::written(platform::Stream::Error)};
}

// The same lines typed at a console and fed from a file give the same bytes.
struct DialogueCase {
    const char* name;
    // The last element is the reply at the closing pause. It is empty in these cases, so no
    // command is run.
    std::vector<std::string> lines;
    // How many answers are refused before one is accepted, null values included. wholeRun takes
    // both counts to build the expected transcript, so they must agree with the lines: 13, 7, 1
    // holds one wrong month and no wrong day.
    int wrongMonths;
    int wrongDays;
    std::string sign;
    friend void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }
};

// A null value leaves the variable as it was. In NullAfterWrongMonthKeepsIt the 13 is refused, the
// comma keeps that 13 and it is refused again, which makes two wrong months before 1 and 1 give
// Oglak. In BasedAndRepeated 16#a is ten in base 16 and 2*22 is the value 22 repeated, so the date
// is 22 October, the last day of Terazi. February accepts 29 because the dialogue asks for no
// year.
const DialogueCase dialogueCases[] = {
    {"MarchTwentyFifth", {"3", "25", ""}, 0, 0, "Koc"},
    {"MonthZero", {"0", "3", "25", ""}, 1, 0, "Koc"},
    {"MonthThirteenThenJuly", {"13", "7", "1", ""}, 1, 0, "Yengec"},
    {"NegativeMonth", {"-5", "7", "31", ""}, 1, 0, "Aslan"},
    {"CommaAtMonthIsNull", {",", "5", "22", ""}, 1, 0, "Ikizler"},
    {"SlashAtMonthIsNull", {"/", "5", "21", ""}, 1, 0, "Boga"},
    {"NullAfterWrongMonthKeepsIt", {"13", ",", "1", "1", ""}, 2, 0, "Oglak"},
    {"FebruaryTwentyNinth", {"2", "29", ""}, 0, 0, "Balik"},
    {"FebruaryThirtieth", {"2", "30", "1", ""}, 0, 1, "Kova"},
    {"AprilThirtyFirst", {"4", "31", "30", ""}, 0, 1, "Boga"},
    {"JuneThirtyFirst", {"6", "31", "30", ""}, 0, 1, "Yengec"},
    {"SeptemberThirtyFirst", {"9", "31", "30", ""}, 0, 1, "Terazi"},
    {"NovemberThirtyFirst", {"11", "31", "30", ""}, 0, 1, "Yay"},
    {"DayZeroAndNegative", {"12", "0", "-1", "31", ""}, 0, 2, "Oglak"},
    {"NullDay", {"8", ",", "24", ""}, 0, 1, "Basak"},
    {"ManyWrongMonths", {"13", "14", "0", "99", "10", "23", ""}, 4, 0, "Akrep"},
    {"BasedAndRepeated", {"16#a", "2*22", ""}, 0, 0, "Terazi"},
};

class DialogueTest : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, AtConsole) {
    const DialogueCase& c = GetParam();
    RunResult result = run(fake::atConsole(typedLines(c.lines)));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_PRED_FORMAT2(sameBytes, result.output, wholeRun(c.wrongMonths, c.wrongDays, c.sign));
}

// Same table and same expected bytes as at the console, although here the lines arrive as one
// text. A case that passes in only one of the two tests points at the way input is read, not at
// the dialogue's rules.
TEST_P(DialogueTest, Redirected) {
    const DialogueCase& c = GetParam();
    RunResult result = run(fake::redirected(joined(c.lines)));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_PRED_FORMAT2(sameBytes, result.output, wholeRun(c.wrongMonths, c.wrongDays, c.sign));
}

INSTANTIATE_TEST_SUITE_P(Runs, DialogueTest, testing::ValuesIn(dialogueCases),
                         testing_support::byName);

struct SignCase {
    int month;
    int day;
    const char* sign;
    // Built from the date, so {1, 20} is named Month1Day20. GoogleTest wants parameter names that
    // are unique and made of letters, digits and underscores, so a date may stand in the table
    // only once.
    [[nodiscard]] std::string name() const {
        return "Month" + std::to_string(month) + "Day" + std::to_string(day);
    }
    friend void PrintTo(const SignCase& c, std::ostream* out) { *out << c.name(); }
};

// Both sides of every boundary, and the first and last day of each month.
const SignCase signCases[] = {
    {1, 1, "Oglak"},   {1, 20, "Oglak"},   {1, 21, "Kova"},    {1, 31, "Kova"},
    {2, 1, "Kova"},    {2, 19, "Kova"},    {2, 20, "Balik"},   {2, 29, "Balik"},
    {3, 1, "Balik"},   {3, 20, "Balik"},   {3, 21, "Koc"},     {3, 31, "Koc"},
    {4, 1, "Koc"},     {4, 20, "Koc"},     {4, 21, "Boga"},    {4, 30, "Boga"},
    {5, 1, "Boga"},    {5, 21, "Boga"},    {5, 22, "Ikizler"}, {5, 31, "Ikizler"},
    {6, 1, "Ikizler"}, {6, 21, "Ikizler"}, {6, 22, "Yengec"},  {6, 30, "Yengec"},
    {7, 1, "Yengec"},  {7, 23, "Yengec"},  {7, 24, "Aslan"},   {7, 31, "Aslan"},
    {8, 1, "Aslan"},   {8, 23, "Aslan"},   {8, 24, "Basak"},   {8, 31, "Basak"},
    {9, 1, "Basak"},   {9, 23, "Basak"},   {9, 24, "Terazi"},  {9, 30, "Terazi"},
    {10, 1, "Terazi"}, {10, 22, "Terazi"}, {10, 23, "Akrep"},  {10, 31, "Akrep"},
    {11, 1, "Akrep"},  {11, 22, "Akrep"},  {11, 23, "Yay"},    {11, 30, "Yay"},
    {12, 1, "Yay"},    {12, 22, "Yay"},    {12, 23, "Oglak"},  {12, 31, "Oglak"},
};

class SignTableTest : public testing::TestWithParam<SignCase> {};

// Each date is fed as three lines, the month, the day and an empty reply: {1, 20} becomes 1, 20
// and a bare CR LF. Both refusal counts are 0, so a valid date that the dialogue turned down would
// show as a difference too.
TEST_P(SignTableTest, ResultLine) {
    const SignCase& c = GetParam();
    RunResult result =
        run(fake::redirected(joined({std::to_string(c.month), std::to_string(c.day), ""})));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_PRED_FORMAT2(sameBytes, result.output, wholeRun(0, 0, c.sign));
}

INSTANTIATE_TEST_SUITE_P(Days, SignTableTest, testing::ValuesIn(signCases),
                         testing_support::byName);

// The reply at the closing pause, and the command it runs.
struct PauseCase {
    const char* name;
    std::string reply;                 // as the input carries it, line end included
    std::vector<std::string> commands; // texts given to the interpreter
    friend void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }
};

// Longer than the 128 bytes that the pause asks for at a console and than the 128 characters that
// it accepts from a file. It must be defined above the two tables, which copy it while the file's
// objects are initialised in order.
const std::string longReply(200, 'k');

// The line end counts against the console's request of 128 bytes: 126 characters with CR and LF
// fill it exactly, and one more pushes the LF out. After trailing blanks and tabs are trimmed, a
// reply needs at least two characters to run, so "x   " runs nothing while " x" does. The zero
// byte case gives its length, 24, because a string built from the literal alone would stop at the
// zero byte.
const PauseCase consolePauseCases[] = {
    {"EnterAlone", "\r\n", {}},
    {"OneCharacter", "x\r\n", {}},
    {"OneCharacterAndBlanks", "x   \r\n", {}},
    {"BlanksAndTabs", " \t \t\r\n", {}},
    {"TwoCharacters", "ab\r\n", {"ab"}},
    {"TrailingBlanksAndTabsTrimmed", "dir \t \t\r\n", {"dir"}},
    {"LeadingBlankCounts", " x\r\n", {" x"}},
    {"Line126Characters", std::string(126, 'k') + "\r\n", {std::string(126, 'k')}},
    // Of 127 characters only the CR fits the request: the line does not fit.
    {"Line127CharactersRunsNothing", std::string(127, 'k') + "\r\n", {}},
    {"LongLineRunsNothing", longReply + "\r\n", {}},
    {"ZeroByteRunsNothing", std::string("echo HEAD\0; touch TAIL\r\n", 24), {}},
    {"EndOfInputKey", "", {}},
};

// Here the line end does not count against the limit, so 128 characters still run and 129 do not,
// where the console stops at 126. A lone LF ends a line as CR LF does, and a CR ends the reply
// even with other bytes behind it.
const PauseCase redirectedPauseCases[] = {
    {"Command", "dir\r\n", {"dir"}},
    {"EmptyLine", "\r\n", {}},
    {"EmptyLineEndedByLf", "\n", {}},
    {"CommandEndedByLf", "ls -l\n", {"ls -l"}},
    {"Line128Characters", std::string(128, 'k') + "\r\n", {std::string(128, 'k')}},
    {"Line129CharactersRunsNothing", std::string(129, 'k') + "\r\n", {}},
    {"LongLineRunsNothing", longReply + "\r\n", {}},
    {"ZeroByteRunsNothing", std::string("echo HEAD\0; touch TAIL\r\n", 24), {}},
    {"ByteAfterCrDropped", "ab\rcd\r\n", {"ab"}},
    {"OneCharacter", "x\r\n", {}},
};

// The run ends normally after the pause, having given the interpreter
// exactly the expected texts.
void expectNormalRunWithCommands(const fake::Settings& settings,
                                 const std::vector<std::string>& commands) {
    // The settings must answer the questions with 3 and 25, because the expected transcript is
    // fixed to Koc with no refused answer.
    RunResult result = run(settings);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(fake::commands(), commands);
    // The transcript is the same whichever reply was given, so neither the reply nor the command
    // adds a byte to the program's output.
    EXPECT_PRED_FORMAT2(sameBytes, result.output, wholeRun(0, 0, "Koc"));
}

class ConsolePauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(ConsolePauseTest, RunsTheReply) {
    std::vector<std::string> lines = {"3\r\n", "25\r\n", GetParam().reply};
    fake::Settings settings = fake::atConsole(lines);
    settings.commandStatus = 3; // the command's status leaves the exit code alone
    expectNormalRunWithCommands(settings, GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(Replies, ConsolePauseTest, testing::ValuesIn(consolePauseCases),
                         testing_support::byName);

// The redirected replies need a fixture of their own: a fixture's tests run with each table
// instantiated for it, and the two tables expect different results for a long line. It also lets
// both tables use a case name such as OneCharacter.
class RedirectedPauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(RedirectedPauseTest, RunsTheReply) {
    expectNormalRunWithCommands(fake::redirected("3\r\n25\r\n" + GetParam().reply),
                                GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(Replies, RedirectedPauseTest, testing::ValuesIn(redirectedPauseCases),
                         testing_support::byName);

// At a console the pause reads the typed line with one request of 128 bytes
// of its own; a read that gives no line is an empty reply.
TEST(ClosingPause, AtConsoleOneRequestOf128) {
    fake::Settings settings = fake::atConsole({"3\r\n", "25\r\n"});
    // This read fails, by the same entry that ends a redirected run with error 6500. At a console
    // the pause takes it for an empty reply and the run ends normally.
    settings.reads.push_back({"", true});
    RunResult result = run(settings);
    EXPECT_EQ(result.exitCode, 0);
    // The two READs ask for 132 bytes each and the pause for 128. The exact list also shows that
    // the pause does not ask again after the failed read.
    EXPECT_EQ(fake::readCapacities(), (std::vector<int32_t>{132, 132, 128}));
    EXPECT_TRUE(fake::commands().empty());
}

TEST(ClosingPause, MessageAndLineEndInOneRequest) {
    run(fake::redirected("3\r\n25\r\n\r\n"));
    std::vector<std::string> requests;
    for (const fake::WriteRequest& request : fake::writes()) {
        requests.push_back(request.bytes);
    }
    // The checks below count back from the end, so the banner and questions before them do not
    // matter. With fewer than four requests the unsigned subtraction would wrap round, so the test
    // has to stop here.
    ASSERT_GE(requests.size(), 4U);
    EXPECT_EQ(requests[requests.size() - 4], "Burcunuz Koc.");
    EXPECT_EQ(requests[requests.size() - 3], "\r\n");
    // The message carries its CR LF in its own request, unlike the result line above, whose CR LF
    // is a request by itself.
    EXPECT_EQ(requests[requests.size() - 2], "Programi sonlandirmak icin enter a basiniz.\r\n");
    EXPECT_EQ(requests[requests.size() - 1], "\r\n");
}

// From a file or a pipe, input that ends before the reply is the end of
// input inside the last statement, the result line's WRITE.
TEST(ClosingPause, RedirectedInputEndingBeforeTheReply) {
    // The second input ends without a line end after the day. The 25 still counts, so both inputs
    // give Koc and fail only at the pause.
    for (const std::string input : {"3\r\n25\r\n", "3\r\n25"}) {
        RunResult result = run(fake::redirected(input));
        EXPECT_EQ(result.exitCode, 1);
        auto report = readReport(result.errors);
        ASSERT_TRUE(report.has_value()) << escaped(result.errors);
        EXPECT_EQ(report->number, 6501);
        EXPECT_EQ(report->statement, "WRITE");
        EXPECT_TRUE(fake::commands().empty());
        // The error costs nothing already written: standard output matches a run that ended well,
        // and only the exit code and the report tell them apart.
        EXPECT_PRED_FORMAT2(sameBytes, result.output, wholeRun(0, 0, "Koc"));
    }
}

// The reads are listed one by one so that the third can fail after the month and day were
// answered. A failed read gives 6500, distinct from the 6501 of input that has ended, and unlike
// at a console it is not taken for an empty reply.
TEST(ClosingPause, RedirectedReadFailure) {
    fake::Settings settings;
    settings.reads = {{"3\r\n"}, {"25\r\n"}, {"", true}};
    RunResult result = run(settings);
    EXPECT_EQ(result.exitCode, 1);
    auto report = readReport(result.errors);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->number, 6500);
    EXPECT_EQ(report->statement, "WRITE");
}

// The READ errors end the run where they stand; what was written before
// stays, and so does the open line's CR LF at the end of the run.
TEST(Dialogue, ErrorAtTheMonthQuestionRedirected) {
    RunResult result = run(fake::redirected("12abc\r\n"));
    EXPECT_EQ(result.exitCode, 1);
    auto report = readReport(result.errors);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->number, 6101);
    EXPECT_EQ(report->statement, "READ");
    // From a file the READ adds no CR LF of its own, so the single one after the question is that
    // of the end of the run.
    EXPECT_PRED_FORMAT2(sameBytes, result.output,
                        testing_support::bannerLines() + "Hangi ay dogdunuz?(rakam olarak)\r\n");
}

// The same 6501 as for input that ends at the closing pause, but charged to READ, since the
// month's question is still waiting for its value.
TEST(Dialogue, EmptyInputRedirected) {
    RunResult result = run(fake::redirected(""));
    EXPECT_EQ(result.exitCode, 1);
    auto report = readReport(result.errors);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->number, 6501);
    EXPECT_EQ(report->statement, "READ");
}

// At a console the end-of-run CR LF follows a report only while the READ
// had not yet ended its line.
struct OpenLineCase {
    const char* name;
    std::vector<std::string> lines;
    int error;
    std::string afterBanner; // standard output after the banner lines
    friend void PrintTo(const OpenLineCase& c, std::ostream* out) { *out << c.name; }
};

// Both questions are defined above the table that joins them into its expected texts, since
// objects in one file are initialised in the order of their definition.
const std::string monthQuestion = "Hangi ay dogdunuz?(rakam olarak)";
const std::string dayQuestion = "Ayin kacinda dogdunuz?(rakam olarak)";

// The question, the READ's CR LF before the user types, and then the CR LF
// of the end of the run where the READ had not ended its line.
const OpenLineCase openLineCases[] = {
    {"EndOfInputAtMonth", {}, 6501, monthQuestion + "\r\n\r\n"},
    {"EndOfInputAtDay", {"3\r\n"}, 6501, monthQuestion + "\r\n" + dayQuestion + "\r\n\r\n"},
    {"ValueEndedByBlankFails", {"abc 5\r\n"}, 6101, monthQuestion + "\r\n\r\n"},
    {"ValueEndedByCommaFails", {"abc,5\r\n"}, 6101, monthQuestion + "\r\n\r\n"},
    {"RepeatCountFails", {"0*5\r\n"}, 6502, monthQuestion + "\r\n\r\n"},
    {"CtrlZLine", {"\x1a\r\n"}, 6501, monthQuestion + "\r\n\r\n"},
    {"ValueEndedByLineEndFails", {"abc\r\n"}, 6101, monthQuestion + "\r\n"},
    {"OverflowEndedByLineEnd",
     {"3\r\n", "99999999999\r\n"},
     6100,
     monthQuestion + "\r\n" + dayQuestion + "\r\n"},
};

class OpenLineAtConsoleTest : public testing::TestWithParam<OpenLineCase> {};

// What ended the failing value decides the last CR LF. "abc 5" fails at the blank with the line
// still open, so two follow the question: the READ's and that of the end of the run. "abc" ended
// by its line end leaves only the READ's. A line that begins with byte 0x1a counts as the end of
// input, hence 6501 there.
TEST_P(OpenLineAtConsoleTest, EndOfRunLineEnd) {
    const OpenLineCase& c = GetParam();
    RunResult result = run(fake::atConsole(c.lines));
    EXPECT_EQ(result.exitCode, 1);
    auto report = readReport(result.errors);
    ASSERT_TRUE(report.has_value()) << escaped(result.errors);
    EXPECT_EQ(report->number, c.error);
    EXPECT_EQ(report->statement, "READ");
    EXPECT_PRED_FORMAT2(sameBytes, result.output, testing_support::bannerLines() + c.afterBanner);
}

INSTANTIATE_TEST_SUITE_P(Failures, OpenLineAtConsoleTest, testing::ValuesIn(openLineCases),
                         testing_support::byName);

// One text is reused throughout, so each assignment must also overwrite what the one before it
// left. Thirteen characters are cut to the ten that fit, and the empty string then has to blank
// all ten. The text has no terminating NUL, so it is compared by its size.
TEST(FixedText, AssignPadded) {
    dialogue::FixedText text{};
    dialogue::assignPadded(text, "Koc");
    EXPECT_EQ(std::string(text.data(), text.size()), "Koc       ");
    dialogue::assignPadded(text, "Ikizler");
    EXPECT_EQ(std::string(text.data(), text.size()), "Ikizler   ");
    dialogue::assignPadded(text, "abcdefghijklm");
    EXPECT_EQ(std::string(text.data(), text.size()), "abcdefghij");
    dialogue::assignPadded(text, "");
    EXPECT_EQ(std::string(text.data(), text.size()), "          ");
}

TEST(FixedText, TrimmedLengthCountsOnlyBlanksAsTrailing) {
    struct Case {
        // Ten characters in each case, the size of a FixedText; the copy below does not check the
        // length, so a longer text would write past its end.
        std::string text;
        int32_t length;
    };
    // Only blanks at the end are taken off. Ten NUL bytes keep their length of 10, a tab stops the
    // trimming so that "ab" and a tab give 3, and a leading blank counts, which makes " a" 2.
    const Case cases[] = {
        {"Koc       ", 3},           {"          ", 0},  {"Ikizler   ", 7}, {"abcdefghij", 10},
        {std::string(10, '\0'), 10}, {"ab\t       ", 3}, {" a        ", 2},
    };
    for (const Case& c : cases) {
        dialogue::FixedText text{};
        std::copy(c.text.begin(), c.text.end(), text.begin());
        EXPECT_EQ(dialogue::trimmedLength(text), c.length) << escaped(c.text);
    }
}

} // namespace
