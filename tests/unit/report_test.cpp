// The run-time error report on standard error, the catalogue behind it, and
// the exit that follows.
#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/output_statement.h"
#include "console/run_time_error.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/case_names.h"
#include "tests/support/same_bytes.h"
#include "tests/unit/open_output_line.h"
#include "tests/unit/report_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;
using testing_support::openOutputLine;
using testing_support::sameBytes;

// Keeps one entry per write request instead of joining the bytes, so a test can compare where one
// request ends and the next begins. Requests on other streams are skipped, and the order of
// writing is kept.
std::vector<std::string> errorRequests() {
    std::vector<std::string> requests;
    for (const fake::WriteRequest& request : fake::writes()) {
        if (request.stream == platform::Stream::Error) {
            requests.push_back(escaped(request.bytes));
        }
    }
    return requests;
}

// The number is given as an int in the error but expected with its F in front: 6501 becomes the
// piece "F6501".
struct ReportCase {
    const char* name;
    console::RunTimeError error;
    std::vector<std::string> pieces; // escaped, one per write request
    friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

// The pieces hold escaped text, so "\\r\\n" here stands for the two bytes CR LF. A transfer puts
// its statement, the connection's name and the closing bracket between number and message; for
// None all three drop out and "\\r\\n- " follows the number directly. With an empty message the "-
// " goes too, leaving ")\\r\\n" and then the final "\\r\\n".
const ReportCase reportCases[] = {
    {"Read",
     {6501, console::StatementKind::Read, "CON", "end of file encountered"},
     {"\\r\\n", "run-time error ", "F6501", ": READ(", "CON", ")\\r\\n- ",
      "end of file encountered", "\\r\\n"}},
    {"Write",
     {6422, console::StatementKind::Write, "CON", "no space"},
     {"\\r\\n", "run-time error ", "F6422", ": WRITE(", "CON", ")\\r\\n- ", "no space", "\\r\\n"}},
    {"None",
     {6700, console::StatementKind::None, "", "out of memory"},
     {"\\r\\n", "run-time error ", "F6700", "\\r\\n- ", "out of memory", "\\r\\n"}},
    // An empty message makes no request of its own.
    {"EmptyMessage",
     {6501, console::StatementKind::Read, "CON", ""},
     {"\\r\\n", "run-time error ", "F6501", ": READ(", "CON", ")\\r\\n", "\\r\\n"}},
};

class ReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportTest, PiecesInOrderThenExitCodeOne) {
    // The fake records writes across calls, so each case starts from a reset; otherwise an earlier
    // report's pieces would be counted with this one's.
    fake::reset(fake::redirected(""));
    console::openConsoleConnections();
    // The report ends the run, so it is called through runPiece, which hands the exit code back to
    // the test.
    auto exit = fake::runPiece([] { console::reportRunTimeError(GetParam().error); });
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(errorRequests(), GetParam().pieces);
    EXPECT_EQ(fake::written(platform::Stream::Output), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportTest, testing::ValuesIn(reportCases),
                         testing_support::byName);

// Only a number and a kind are passed in here: the name CON and the message must be found by
// raiseRunTimeError itself, unlike in ReportTest, where the case supplies them.
TEST(RaiseRunTimeError, NamesTheConnectionForTransfersOnly) {
    struct Raised {
        console::StatementKind kind;
        std::string bytes;
    };
    // Taken from the catalogue, so that rewording a message doesn't break this test.
    const std::string message(console::errorMessage(6501));
    const Raised cases[] = {
        {console::StatementKind::Read,
         "\r\nrun-time error F6501: READ(CON)\r\n- " + message + "\r\n"},
        {console::StatementKind::Write,
         "\r\nrun-time error F6501: WRITE(CON)\r\n- " + message + "\r\n"},
        {console::StatementKind::None, "\r\nrun-time error F6501\r\n- " + message + "\r\n"},
    };
    for (const Raised& c : cases) {
        fake::reset(fake::redirected(""));
        console::openConsoleConnections();
        auto exit = fake::runPiece([&] { console::raiseRunTimeError(6501, c.kind); });
        EXPECT_EQ(exit, 1);
        EXPECT_PRED_FORMAT2(sameBytes, fake::written(platform::Stream::Error), c.bytes);
    }
}

// Every number the program raises has a short lower-case phrase with no
// line end in it, and no two numbers share one.
TEST(ErrorCatalogue, EveryRaisedNumberHasItsOwnMessage) {
    // This list is kept by hand: a number missing from it goes unchecked.
    const int numbers[] = {6100, 6101, 6302, 6303, 6407, 6421, 6422,
                           6500, 6501, 6502, 6503, 6504, 6700};
    std::vector<std::string> seen;
    for (int number : numbers) {
        std::string message(console::errorMessage(number));
        SCOPED_TRACE(number);
        EXPECT_FALSE(message.empty());
        EXPECT_LE(message.size(), 60U);
        for (char c : message) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == ' ') << "in \"" << message << "\"";
        }
        // Counted before the message is added to seen, or each one would find itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), message), 0);
        seen.push_back(message);
    }
    // A number without an entry gives an empty message, the case that EmptyMessage reports.
    EXPECT_EQ(console::errorMessage(6999), "");
}

// A report that cannot be written changes nothing else: the run still ends
// with exit code 1.
TEST(Report, FailingStandardErrorIsIgnored) {
    fake::Settings settings = fake::redirected("");
    // The hook answers for standard error alone; nullopt gives no answer of its own for other
    // streams.
    settings.writeHook = [](platform::Stream stream, std::string_view,
                            int) -> std::optional<platform::WriteResult> {
        if (stream == platform::Stream::Error) {
            return platform::WriteResult{-1, platform::WriteFailure::Other};
        }
        return std::nullopt;
    };
    fake::reset(settings);
    console::openConsoleConnections();
    auto exit =
        fake::runPiece([] { console::raiseRunTimeError(6501, console::StatementKind::Read); });
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(fake::written(platform::Stream::Error), "");
}

// The report begins with its own CR LF on standard error, and this must not mark standard output's
// line as ended or opened.
TEST(Report, LeavesTheOpenLineAsItWas) {
    for (bool open : {false, true}) {
        fake::reset(fake::redirected(""));
        console::openConsoleConnections();
        fake::runPiece([open] {
            if (open) {
                openOutputLine();
            }
            console::raiseRunTimeError(6501, console::StatementKind::Read);
        });
        EXPECT_EQ(console::outputConnection().lineIsOpen(), open);
    }
}

} // namespace
