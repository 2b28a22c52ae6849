// The console's services to the closing pause, each on its own over the
// fake platform: the reply line at a console and through the input buffer,
// the message line, and the command.
#include "console/command.h"
#include "console/connections.h"
#include "console/message_line.h"
#include "console/reply_line.h"
#include "console/statement_kind.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/case_names.h"
#include "tests/support/escaped_bytes.h"
#include "tests/support/same_bytes.h"
#include "tests/unit/open_output_line.h"
#include "tests/unit/report_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;
using testing_support::openOutputLine;
using testing_support::readReport;
using testing_support::sameBytes;

constexpr int32_t replyCapacity = 128;

// What a reply read left behind it: the replies read one after another
// (escaped), the error that ended the run, and what no request took.
struct ReplyOutcome {
    std::vector<std::string> replies;
    int error = 0;
    std::string statement;
    std::string unread;
};

struct ReplyCase {
    const char* name;
    friend void PrintTo(const ReplyCase& test, std::ostream* out) { *out << test.name; }
    fake::Settings settings;
    std::vector<std::string> replies; // the bytes of each, line end left out
    std::string unread{};             // what no request took
    int error = 0;                    // the run-time error that ends the reads, or 0

    // One read a reply, and one more for the read that fails.
    [[nodiscard]] int readCount() const {
        return static_cast<int>(replies.size()) + (error != 0 ? 1 : 0);
    }
};

ReplyOutcome readReplies(const ReplyCase& test) {
    fake::reset(test.settings);
    console::openConsoleConnections();
    // The pause follows the result line's WRITE; its reads keep that kind.
    console::setCurrentStatementKind(console::StatementKind::Write);
    ReplyOutcome outcome;
    std::optional<int> exit = fake::runPiece([&] {
        for (int i = 0; i < test.readCount(); ++i) {
            char area[replyCapacity];
            int32_t length = console::readReplyLine(area, replyCapacity);
            EXPECT_GE(length, 0);
            EXPECT_LE(length, replyCapacity);
            outcome.replies.push_back(escaped({area, static_cast<std::size_t>(length)}));
        }
    });
    if (exit) {
        EXPECT_EQ(*exit, 1);
        auto report = readReport(fake::written(platform::Stream::Error));
        EXPECT_TRUE(report.has_value()) << escaped(fake::written(platform::Stream::Error));
        if (report) {
            outcome.error = report->number;
            outcome.statement = report->statement;
        }
    }
    outcome.unread = fake::unreadInput();
    return outcome;
}

std::vector<std::string> escapedAll(const std::vector<std::string>& replies) {
    std::vector<std::string> all;
    all.reserve(replies.size());
    for (const std::string& reply : replies) {
        all.push_back(escaped(reply));
    }
    return all;
}

const std::string k126(126, 'k');
const std::string k127(127, 'k');
const std::string k128(128, 'k');
const std::string k129(129, 'k');
const std::string k200(200, 'k');
const std::string withZeroByte("a\0b", 3);

fake::Settings failingRead(fake::Settings settings) {
    settings.reads.push_back({"", true});
    return settings;
}

// At a console one request of the capacity takes the typed line, CR LF
// included, and a read that gives no line is an empty reply.
const ReplyCase consoleReplyCases[] = {
    {"Fits", fake::atConsole({"dir\r\n"}), {"dir"}},
    {"EnterAlone", fake::atConsole({"\r\n"}), {""}},
    {"FillsTheRequest", fake::atConsole({k126 + "\r\n"}), {k126}},
    // Its CR is the last byte that fits; the LF left behind is dropped.
    {"OneShortOfTheCapacityComesWithItsCrAlone",
     fake::atConsole({k127 + "\r\n", "next\r\n"}),
     {""},
     "next\r\n"},
    {"TooLongIsDroppedWhole", fake::atConsole({k200 + "\r\n", "next\r\n"}), {""}, "next\r\n"},
    {"HangUpInALongLine", fake::atConsole({k200}), {""}},
    {"OneByte", fake::atConsole({"x"}), {""}},
    {"EndOfInput", fake::atConsole({}), {""}},
    {"FailedRead", failingRead(fake::atConsole({})), {""}},
    {"ZeroByteIsKept", fake::atConsole({withZeroByte + "\r\n"}), {withZeroByte}},
};

// From a file or a pipe the line comes through the input buffer, as a
// READ's does, and its errors are raised with the kind of the last statement.
const ReplyCase redirectedReplyCases[] = {
    {"Fits", fake::redirected("dir\r\nnext\r\n"), {"dir", "next"}},
    {"EndedByLfAlone", fake::redirected("ls -l\nnext\n"), {"ls -l", "next"}},
    {"FillsTheCapacity", fake::redirected(k128 + "\r\n"), {k128}},
    {"TooLongIsDroppedWhole", fake::redirected(k129 + "\r\nnext\r\n"), {"", "next"}},
    // The second line stands across the end of the first 132-byte block.
    {"AcrossBlocks", fake::redirected(k126 + "\r\n0123456789\r\n"), {k126, "0123456789"}},
    {"ByteAfterCrIsDropped", fake::redirected("ab\rcd\r\n"), {"ab", "d"}},
    {"ZeroByteIsKept", fake::redirected(withZeroByte + "\n"), {withZeroByte}},
    {"NoLineEndAtTheEnd", fake::redirected("dir"), {"dir"}, "", 6501},
    {"EndOfInput", fake::redirected(""), {}, "", 6501},
    {"FailedRead", failingRead(fake::redirected("")), {}, "", 6500},
};

class ReplyLine : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyLine, IsTheLineWithoutItsEnd) {
    const ReplyCase& test = GetParam();
    ReplyOutcome outcome = readReplies(test);
    EXPECT_EQ(outcome.replies, escapedAll(test.replies));
    EXPECT_EQ(outcome.error, test.error);
    if (test.error != 0) {
        EXPECT_EQ(outcome.statement, "WRITE");
    }
    EXPECT_EQ(escaped(outcome.unread), escaped(test.unread));
    if (test.settings.inputIsDevice) {
        EXPECT_EQ(fake::readCapacities(), std::vector<int32_t>(test.readCount(), replyCapacity));
    }
}

INSTANTIATE_TEST_SUITE_P(AtConsole, ReplyLine, testing::ValuesIn(consoleReplyCases),
                         testing_support::byName);
INSTANTIATE_TEST_SUITE_P(Redirected, ReplyLine, testing::ValuesIn(redirectedReplyCases),
                         testing_support::byName);

// The message line: the open line's end, then the message and its line end
// in one request; the line stays marked as it was.
struct MessageCase {
    const char* name;
    friend void PrintTo(const MessageCase& test, std::ostream* out) { *out << test.name; }
    std::string message;
    bool lineOpen;
    std::vector<std::string> requests; // on standard output, in order
};

const MessageCase messageCases[] = {
    {"OpenLine", "Bitti.", true, {"\r\n", "Bitti.\r\n"}},
    {"ClosedLine", "Bitti.", false, {"Bitti.\r\n"}},
    {"EmptyMessage", "", true, {"\r\n", "\r\n"}},
    // The copy goes out up to its first zero byte.
    {"ZeroByteEndsTheMessage", std::string("ab\0cd", 5), false, {"ab"}},
};

class MessageLine : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageLine, GoesOutInOneRequestAfterTheOpenLine) {
    const MessageCase& test = GetParam();
    fake::reset(fake::redirected(""));
    console::openConsoleConnections();
    std::size_t before = 0;
    EXPECT_FALSE(fake::runPiece([&] {
        if (test.lineOpen) {
            openOutputLine();
        }
        before = fake::writes().size();
        console::writeMessageLine(test.message.data(), static_cast<int32_t>(test.message.size()));
    }));
    std::vector<std::string> requests;
    for (std::size_t i = before; i < fake::writes().size(); ++i) {
        EXPECT_EQ(fake::writes()[i].stream, platform::Stream::Output);
        requests.push_back(escaped(fake::writes()[i].bytes));
    }
    EXPECT_EQ(requests, escapedAll(test.requests));
    EXPECT_EQ(console::outputConnection().lineIsOpen(), test.lineOpen);
    EXPECT_EQ(fake::outstandingAllocations(), 0) << "the copy is released";
}

INSTANTIATE_TEST_SUITE_P(Lines, MessageLine, testing::ValuesIn(messageCases),
                         testing_support::byName);

// Every request after the record that opens the line fails.
TEST(MessageLine, FailedWriteIsLetGo) {
    fake::Settings settings = fake::redirected("");
    settings.writeHook = [](platform::Stream, std::string_view,
                            int index) -> std::optional<platform::WriteResult> {
        if (index == 0) {
            return std::nullopt;
        }
        return platform::WriteResult{-1, platform::WriteFailure::NoSpace};
    };
    fake::reset(settings);
    console::openConsoleConnections();
    EXPECT_FALSE(fake::runPiece([] {
        openOutputLine();
        console::writeMessageLine("Bitti.", 6);
    }));
    EXPECT_EQ(fake::writes().size(), 3U);
    EXPECT_EQ(fake::written(platform::Stream::Error), "");
}

// Without memory for the copy the open line is still ended, and the report
// names no statement.
TEST(MessageLine, NoMemoryForTheCopyRaises6700) {
    fake::Settings settings = fake::redirected("");
    settings.failAllocationNumber = 2; // the first is the item copy of the record before
    fake::reset(settings);
    console::openConsoleConnections();
    EXPECT_EQ(fake::runPiece([] {
                  openOutputLine();
                  console::writeMessageLine("Bitti.", 6);
              }),
              1);
    EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Output), "x\r\n");
    auto report = readReport(fake::written(platform::Stream::Error));
    ASSERT_TRUE(report.has_value()) << escaped(fake::written(platform::Stream::Error));
    EXPECT_EQ(report->number, 6700);
    EXPECT_EQ(report->statement, "");
}

// The command goes to the interpreter as it is, unless the interpreter
// would take only a part of it.
struct CommandCase {
    const char* name;
    friend void PrintTo(const CommandCase& test, std::ostream* out) { *out << test.name; }
    std::string text;
    std::vector<std::string> commands; // the texts the interpreter was given
};

const CommandCase commandCases[] = {
    {"Whole", "dir /w", {"dir /w"}},
    {"BlanksAroundItKept", " ab\t ", {" ab\t "}},
    {"ZeroByteInTheMiddleRunsNothing", std::string("echo HEAD\0; touch TAIL", 22), {}},
    {"ZeroByteAtTheEndRunsNothing", std::string("ab\0", 3), {}},
};

class Command : public testing::TestWithParam<CommandCase> {};

TEST_P(Command, RunsTheWholeTextOrNothing) {
    const CommandCase& test = GetParam();
    fake::Settings settings;
    settings.commandStatus = 3;
    fake::reset(settings);
    EXPECT_FALSE(fake::runPiece(
        [&] { console::runCommand(test.text.data(), static_cast<int32_t>(test.text.size())); }));
    EXPECT_EQ(escapedAll(fake::commands()), escapedAll(test.commands));
    EXPECT_TRUE(fake::writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, Command, testing::ValuesIn(commandCases), testing_support::byName);

} // namespace
