// Start-up and the end of the run: the failures before the dialogue, memory
// running out inside a statement, and the end-of-run line end.
#include "console/console_start_up.h"
#include "console/error_catalogue.h"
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

using testing_support::sameBytes;
using testing_support::wholeRun;

const std::string normalInput = "3\r\n25\r\n\r\n";

struct StartUpFailureCase {
    const char* name;
    int failingAllocation;
    std::string errors;
    friend void PrintTo(const StartUpFailureCase& c, std::ostream* out) { *out << c.name; }
};

// Start-up takes its tables in this order, each checked on its own.
const StartUpFailureCase startUpFailureCases[] = {
    {"HandleTable", 1,
     "\r\nruntime error R6027\r\n- not enough space for lowio initialization\r\n"},
    {"StreamTable", 2,
     "\r\nruntime error R6026\r\n- not enough space for stdio initialization\r\n"},
    {"ArgumentVector", 3, "\r\nruntime error R6008\r\n- not enough space for arguments\r\n"},
    {"EnvironmentVector", 4, "\r\nruntime error R6009\r\n- not enough space for environment\r\n"},
    {"ExitStepTable", 5,
     "\r\nruntime error R6024\r\n- not enough space for _onexit/atexit table\r\n"},
};

class StartUpFailureTest : public testing::TestWithParam<StartUpFailureCase> {};

TEST_P(StartUpFailureTest, ShortMessageAndExitCode255) {
    fake::Settings settings = fake::redirected(normalInput);
    settings.failAllocationNumber = GetParam().failingAllocation;
    fake::reset(settings);
    EXPECT_EQ(fake::runProgram(), 255);
    EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Error), GetParam().errors);
    // In three requests: the line end, the words, and the number with its
    // message.
    std::vector<std::string> requests;
    for (const fake::WriteRequest& request : fake::writes()) {
        requests.push_back(request.bytes);
    }
    const std::string words = "runtime error ";
    EXPECT_EQ(requests, (std::vector<std::string>{"\r\n", words,
                                                  GetParam().errors.substr(2 + words.size())}));
    // No dialogue and no exit step: nothing on standard output.
    EXPECT_EQ(fake::written(platform::Stream::Output), "");
    EXPECT_TRUE(fake::readCapacities().empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, StartUpFailureTest, testing::ValuesIn(startUpFailureCases),
                         testing_support::byName);

TEST(StartUp, CommandLineOrEnvironmentMissing) {
    for (bool commandLine : {true, false}) {
        fake::Settings settings = fake::redirected(normalInput);
        settings.commandLineMissing = commandLine;
        settings.environmentMissing = !commandLine;
        fake::reset(settings);
        EXPECT_EQ(fake::runProgram(), -1);
        EXPECT_TRUE(fake::writes().empty());
        EXPECT_TRUE(fake::readCapacities().empty());
    }
}

TEST(StartUp, WritesNothingBeforeTheDialogue) {
    fake::Settings settings = fake::redirected("");
    fake::reset(settings);
    fake::runProgram();
    ASSERT_FALSE(fake::writes().empty());
    EXPECT_EQ(fake::writes().front().bytes, "*   *  ****   *   *     *****   ***");
}

// Every allocation after the start-up tables belongs to a statement: an item's
// copy or the pause's message copy. Failing any one of them ends the run
// with 6700, and what was written before it stays written.
TEST(MemoryExhaustion, EveryAllocationInsideAStatementRaises6700) {
    fake::reset(fake::redirected(normalInput));
    ASSERT_EQ(fake::runProgram(), 0);
    const std::string normalOutput = fake::written(platform::Stream::Output);
    const int allocations = fake::allocationCount();
    const int startUpTables = 5;
    ASSERT_GT(allocations, startUpTables);

    const std::string expectedReport =
        "\r\nrun-time error F6700\r\n- " + std::string(console::errorMessage(6700)) + "\r\n";
    for (int failing = startUpTables + 1; failing <= allocations; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        fake::Settings settings = fake::redirected(normalInput);
        settings.failAllocationNumber = failing;
        fake::reset(settings);
        EXPECT_EQ(fake::runProgram(), 1);
        EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Error), expectedReport);
        std::string output = fake::written(platform::Stream::Output);
        if (failing == startUpTables + 1) {
            EXPECT_EQ(output, "") << "the first item of the first statement";
            continue;
        }
        // The end of the run ends the open line; before it stands a part of
        // a normal run's output.
        ASSERT_GE(output.size(), 2U);
        EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
        EXPECT_EQ(normalOutput.substr(0, output.size() - 2), output.substr(0, output.size() - 2));
    }
}

TEST(MemoryExhaustion, PauseMessageCopy) {
    fake::reset(fake::redirected(normalInput));
    ASSERT_EQ(fake::runProgram(), 0);
    const int lastAllocation = fake::allocationCount();

    fake::Settings settings = fake::redirected(normalInput);
    settings.failAllocationNumber = lastAllocation;
    fake::reset(settings);
    EXPECT_EQ(fake::runProgram(), 1);
    // The pause had ended the result line; the end of the run adds its own.
    EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output),
                        testing_support::throughResult(0, 0, "Koc") + "\r\n\r\n");
    EXPECT_TRUE(fake::commands().empty());
}

TEST(EndOfRun, NormalRunEndsWithTheLineEndAndReleasesItsCopies) {
    fake::reset(fake::redirected(normalInput));
    EXPECT_EQ(fake::runProgram(), 0);
    EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output), wholeRun(0, 0, "Koc"));
    EXPECT_EQ(fake::outstandingAllocations(), 5) << "only the start-up tables are kept";
}

TEST(EndOfRun, RunsOnlyOnce) {
    fake::reset(fake::redirected(normalInput));
    EXPECT_EQ(fake::runProgram(), 0);
    std::size_t requests = fake::writes().size();
    console::consoleEndOfRun();
    EXPECT_EQ(fake::writes().size(), requests);
}

// Redirected, a READ never ends the output line, so after any report the
// line end follows once a WRITE has run.
TEST(EndOfRun, RedirectedFailureAfterAWrite) {
    fake::reset(fake::redirected("3\r\nx\r\n"));
    EXPECT_EQ(fake::runProgram(), 1);
    EXPECT_PRED_FORMAT2(
        sameBytes, fake::written(platform::Stream::Output),
        testing_support::bannerLines() +
            "Hangi ay dogdunuz?(rakam olarak)\r\nAyin kacinda dogdunuz?(rakam olarak)\r\n");
}

} // namespace
