// Reads that fail after part of a line has come, over the fake platform.
// A block that does not end in LF gets one, so a short partial line still
// ends where the block ends; only a full block leaves the line open, and
// the failed read that follows it raises 6500 in the statement that needed
// it: READ, or WRITE for the reply line at the pause.
#include "tests/fake/fake_platform.h"
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fault_tests {
namespace {

using program_tests::afterBanner;
using program_tests::completedRun;
using program_tests::isReport;
using program_tests::sameBytes;

const std::string monthQuestion(program_tests::monthQuestion);
const std::string dayQuestion(program_tests::dayQuestion);

struct ReadFailureCase {
    const char* name;
    bool console;
    std::vector<std::string> blocks; // handed out in turn, then a failed read
    int exitCode;
    const char* statement; // of the 6500 report, when the exit code is 1
    std::string out;
    friend void PrintTo(const ReadFailureCase& c, std::ostream* out) { *out << c.name; }
};

class ReadFailsMidLine : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailsMidLine, EndsAsTheStatementThatNeededTheReadSays) {
    const ReadFailureCase& test = GetParam();
    fake::Settings settings;
    settings.inputIsDevice = test.console;
    settings.outputIsDevice = test.console;
    for (const std::string& block : test.blocks) {
        settings.reads.push_back({block});
    }
    settings.reads.push_back({"", true});
    fake::reset(settings);

    int exitCode = fake::runProgram();

    EXPECT_EQ(exitCode, test.exitCode);
    EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output), test.out);
    if (test.exitCode == 1) {
        EXPECT_PRED_FORMAT3(isReport, fake::written(platform::Stream::Error), 6500, test.statement);
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Error), "");
    }
}

const std::string blanks131(131, ' ');

INSTANTIATE_TEST_SUITE_P(
    Redirected, ReadFailsMidLine,
    testing::Values(
        // "1" is a whole line once its block has an LF: month 1, then the
        // day's READ meets the failure.
        ReadFailureCase{"ShortPartialLine",
                        false,
                        {"1"},
                        1,
                        "READ",
                        afterBanner({monthQuestion, dayQuestion}) + "\r\n"},
        ReadFailureCase{"NumberCutByAFullBlock",
                        false,
                        {blanks131 + "1"},
                        1,
                        "READ",
                        afterBanner({monthQuestion}) + "\r\n"},
        // The value is read; the rest of its line, skipped up to an LF, is not.
        ReadFailureCase{"RestOfTheLineCutByAFullBlock",
                        false,
                        {"3" + blanks131},
                        1,
                        "READ",
                        afterBanner({monthQuestion}) + "\r\n"},
        // A quoted value runs on over its line end into the failed read.
        ReadFailureCase{"QuotedValueRunningOn",
                        false,
                        {"'ab"},
                        1,
                        "READ",
                        afterBanner({monthQuestion}) + "\r\n"},
        ReadFailureCase{"ReplyCutByAFullBlock",
                        false,
                        {"3\r\n25\r\n", std::string(132, 'x')},
                        1,
                        "WRITE",
                        completedRun({monthQuestion, dayQuestion}, "Koc")}),
    testing_support::byName);

INSTANTIATE_TEST_SUITE_P(Console, ReadFailsMidLine,
                         testing::Values(
                             // The day's READ ends the question's line before it reads, and the
                             // end of the run ends it again.
                             ReadFailureCase{"PartialTypedLine",
                                             true,
                                             {"3"},
                                             1,
                                             "READ",
                                             afterBanner({monthQuestion, dayQuestion}) +
                                                 "\r\n\r\n"},
                             // At a console the pause takes a failed read for an empty reply.
                             ReadFailureCase{"AtThePause",
                                             true,
                                             {"3\r\n", "25\r\n"},
                                             0,
                                             "",
                                             completedRun({monthQuestion, dayQuestion}, "Koc")}),
                         testing_support::byName);

// Redirected input is asked for in blocks of 132 bytes, however long its
// line: a megabyte of blanks takes one request per block and one more that
// finds the end.
TEST(RedirectedBlocks, ALongLineIsReadIn132ByteRequests) {
    const std::size_t size = 1u << 20;
    fake::reset(fake::redirected(std::string(size, ' ')));

    int exitCode = fake::runProgram();

    EXPECT_EQ(exitCode, 1);
    EXPECT_PRED_FORMAT3(isReport, fake::written(platform::Stream::Error), 6501, "READ");
    const std::vector<int32_t>& capacities = fake::readCapacities();
    EXPECT_EQ(capacities.size(), (size + 131) / 132 + 1);
    for (std::size_t i = 0; i < capacities.size(); ++i) {
        ASSERT_EQ(capacities[i], 132) << "read request " << i;
    }
}

} // namespace
} // namespace fault_tests
