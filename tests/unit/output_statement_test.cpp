// The free-form output statement: records of at most 79 characters, the
// carriage-control blank never written, the line end written before the
// next line, and the classification of failed writes.
#include "console/connections.h"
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
using Statement = std::vector<std::string>;

// Runs one whole output statement. Each item goes with its explicit size, so zero bytes inside it
// count as characters, and an empty list still makes the begin and end calls with nothing between
// them.
void write(const Statement& items) {
    console::beginConsoleWrite();
    for (const std::string& item : items) {
        console::putCharacterItem(item.data(), static_cast<int32_t>(item.size()));
    }
    console::endConsoleWrite();
}

// The requests made on standard output, each one as it was passed.
std::vector<std::string> outputRequests() {
    std::vector<std::string> requests;
    for (const fake::WriteRequest& request : fake::writes()) {
        if (request.stream == platform::Stream::Output) {
            requests.push_back(escaped(request.bytes));
        }
    }
    return requests;
}

// Brings the expected requests into the form outputRequests() returns, so that both sides compare
// equal and a mismatch prints control bytes readably.
std::vector<std::string> escapedAll(const std::vector<std::string>& requests) {
    std::vector<std::string> result;
    result.reserve(requests.size());
    for (const std::string& request : requests) {
        result.push_back(escaped(request));
    }
    return result;
}

// The statements run in order within one run, so a later one meets the line state the earlier ones
// left. The requests are compared one by one: "a" and then "\r\n" is a different result from a
// single "a\r\n".
struct RecordCase {
    const char* name;
    std::vector<Statement> statements;
    std::vector<std::string> requests;
    friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

const std::string question = "Hangi ay dogdunuz?(rakam olarak)";

// The length cases turn on column 79. A full line is ended at once, even when nothing follows,
// while 78 characters leave the line open and unended. So 160 characters go out as 79, 79 and 2,
// each full line followed by its line end, and items of 70 and 20 are cut after 9 characters of
// the second, leaving 11. CR and LF inside an item count as columns too: the 5 bytes of "a\r\nb\n"
// leave room for 74 of the 76 that follow.
const RecordCase recordCases[] = {
    {"FirstRecordHasNoLineEndBefore", {{question}}, {question}},
    {"NextRecordEndsTheOpenLine", {{"a"}, {question}}, {"a", "\r\n", question}},
    {"EmptyStatementFirstWritesNothing", {{}}, {}},
    {"EmptyStatementFirstStillOpensALine", {{}, {"a"}}, {"\r\n", "a"}},
    {"EmptyStatementAfterRecord", {{"a"}, {}, {"b"}}, {"a", "\r\n", "\r\n", "b"}},
    {"OnlyEmptyItems", {{"a"}, {"", ""}}, {"a", "\r\n"}},
    {"ItemsJoinedInOneRequest",
     {{"x"}, {"Burcunuz ", "Aslan", "."}},
     {"x", "\r\n", "Burcunuz Aslan."}},
    {"EmptyItemAddsNothing", {{"Burcunuz ", "", "."}}, {"Burcunuz ."}},
    {"LineOf78", {{std::string(78, 'a')}}, {std::string(78, 'a')}},
    {"LineOf79EndsAtOnce", {{std::string(79, 'a')}}, {std::string(79, 'a'), "\r\n"}},
    {"LineOf80", {{std::string(80, 'a')}}, {std::string(79, 'a'), "\r\n", "a"}},
    {"ItemsCutAtColumn79",
     {{std::string(70, 'a'), std::string(20, 'b')}},
     {std::string(70, 'a') + std::string(9, 'b'), "\r\n", std::string(11, 'b')}},
    {"LongItemOverThreeLines",
     {{std::string(160, 'c')}},
     {std::string(79, 'c'), "\r\n", std::string(79, 'c'), "\r\n", "cc"}},
    {"LineEndBytesAreCharacters",
     {{"a\r\nb\n" + std::string(76, 'z')}},
     {"a\r\nb\n" + std::string(74, 'z'), "\r\n", "zz"}},
    {"LeadingBlankOfItemKept", {{" x"}}, {" x"}},
    {"ZeroByteIsACharacter", {{std::string("a\0b", 3)}}, {std::string("a\0b", 3)}},
};

class RecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, RequestsOnStandardOutput) {
    // The same requests are expected at a console and with redirected streams: the statement must
    // not depend on where its output goes.
    for (bool interactive : {false, true}) {
        SCOPED_TRACE(interactive ? "interactive" : "redirected");
        // The reset comes before the connections are opened, so each pass starts with its own
        // settings and an empty list of requests.
        fake::reset(interactive ? fake::atConsole({}) : fake::redirected(""));
        console::openConsoleConnections();
        auto exit = fake::runPiece([] {
            for (const Statement& statement : GetParam().statements) {
                write(statement);
            }
        });
        // An empty result means the piece ran to its end; a run-time error would give an exit code
        // here.
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(outputRequests(), escapedAll(GetParam().requests));
        EXPECT_EQ(fake::outstandingAllocations(), 0) << "item copies left";
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, RecordTest, testing::ValuesIn(recordCases),
                         testing_support::byName);

TEST(OutputStatement, NegativeLengthCountsAsZero) {
    fake::reset(fake::redirected(""));
    console::openConsoleConnections();
    fake::runPiece([] {
        console::beginConsoleWrite();
        console::putCharacterItem("Burcunuz ", 9);
        // The text behind the pointer is real, so any of it would show up in the output if the
        // length were taken as anything but zero.
        console::putCharacterItem("ignored", -4);
        console::putCharacterItem(".", 1);
        console::endConsoleWrite();
    });
    EXPECT_EQ(fake::written(platform::Stream::Output), "Burcunuz .");
}

TEST(OutputStatement, ItemIsCopiedWhenPut) {
    fake::reset(fake::redirected(""));
    console::openConsoleConnections();
    char name[] = "Koc";
    fake::runPiece([&] {
        console::beginConsoleWrite();
        console::putCharacterItem(name, 3);
        // The change falls between putting the item and ending the statement, so "Koc" can come
        // out only if the bytes were copied when the item was put.
        name[0] = 'X';
        console::endConsoleWrite();
    });
    EXPECT_EQ(fake::written(platform::Stream::Output), "Koc");
}

// A write that fails for the given reason, on the Nth request to standard
// output; the others are accepted whole.
fake::WriteHook failOutputRequest(int failing, platform::WriteResult result) {
    // Captures by value, because the hook is called after this function has returned. The index
    // counts from 0, and an empty optional leaves the request to the fake's normal handling.
    return [=](platform::Stream stream, std::string_view,
               int index) -> std::optional<platform::WriteResult> {
        if (stream == platform::Stream::Output && index == failing) {
            return result;
        }
        return std::nullopt;
    };
}

struct FailureCase {
    const char* name;
    platform::WriteResult result;
    int error; // 0 when the dialogue goes on
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

// A request that accepts no byte is classed with a full disk even though it carries no failure
// reason. A reason outside the named ones raises nothing, and the run goes on without the record.
const FailureCase failureCases[] = {
    {"NoSpace", {-1, platform::WriteFailure::NoSpace}, 6422},
    {"NothingAccepted", {0, platform::WriteFailure::None}, 6422},
    {"AccessDenied", {-1, platform::WriteFailure::AccessDenied}, 6421},
    {"LockViolation", {-1, platform::WriteFailure::LockViolation}, 6421},
    {"OtherReason", {-1, platform::WriteFailure::Other}, 0},
};

class WriteFailureTest : public testing::TestWithParam<FailureCase> {};

// The run's first record "b", on a line that is not open yet, fails.
TEST_P(WriteFailureTest, RecordCharactersFail) {
    fake::Settings settings = fake::redirected("");
    settings.writeHook = failOutputRequest(0, GetParam().result);
    fake::reset(settings);
    console::openConsoleConnections();
    auto exit = fake::runPiece([] {
        // When the error ends the run here, the second statement is never reached, which is why
        // the output is expected to stay empty in those cases.
        write({"b"});
        write({"c"});
    });
    std::string errors = fake::written(platform::Stream::Error);
    if (GetParam().error == 0) {
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(errors, "");
        // The lost record still opened its line, which "c" then ends.
        EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output), "\r\nc");
        return;
    }
    EXPECT_EQ(exit, 1);
    auto report = readReport(errors);
    // Must stop the test on a missing report, since the lines below dereference it.
    ASSERT_TRUE(report.has_value()) << escaped(errors);
    EXPECT_EQ(report->number, GetParam().error);
    EXPECT_EQ(report->statement, "WRITE");
    EXPECT_EQ(fake::written(platform::Stream::Output), "");
    // The opposite of the ignored failure above, where the lost record does open its line.
    EXPECT_FALSE(console::outputConnection().lineIsOpen()) << "a failed record opened a line";
}

INSTANTIATE_TEST_SUITE_P(Reasons, WriteFailureTest, testing::ValuesIn(failureCases),
                         testing_support::byName);

TEST(OutputStatement, FailedLineEndIsNotExamined) {
    fake::Settings settings = fake::redirected("");
    // Request 0 is "a", request 1 the line end before the next record, request 2 "b". The same
    // reason on a record's characters would raise 6422; on the line end it is passed over, and "b"
    // follows "a" directly.
    settings.writeHook = failOutputRequest(1, {-1, platform::WriteFailure::NoSpace});
    fake::reset(settings);
    console::openConsoleConnections();
    auto exit = fake::runPiece([] {
        write({"a"});
        write({"b"});
    });
    EXPECT_FALSE(exit.has_value());
    EXPECT_EQ(fake::written(platform::Stream::Output), "ab");
}

// What a request leaves of a record is written by the next one: nothing of
// the line is lost.
TEST(OutputStatement, PartlyAcceptedRecordIsCompleted) {
    fake::Settings settings = fake::redirected("");
    settings.writeHook = [](platform::Stream, std::string_view bytes,
                            int) -> std::optional<platform::WriteResult> {
        // The 13 bytes of the record need four requests: three give up 4 bytes each, and the last
        // single byte is small enough to be accepted whole.
        if (bytes.size() > 4) {
            return platform::WriteResult{4, platform::WriteFailure::None};
        }
        return std::nullopt;
    };
    fake::reset(settings);
    console::openConsoleConnections();
    fake::runPiece([] { write({"Burcunuz Koc."}); });
    EXPECT_EQ(fake::written(platform::Stream::Output), "Burcunuz Koc.");
}

} // namespace
