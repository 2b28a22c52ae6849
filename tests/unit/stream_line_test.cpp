// The block of a file or a stream that the backends share
// (platform/common/stream_line.cpp), over a scripted backend of the test's
// own: a stream's line that came in part is completed with further
// requests; a failed request in mid-completion fails the block, whatever
// came before it; and the end of input that came after a last line without
// a line end is owed to the next block, which gives it without a request,
// even where the stream would hand over more bytes by then.
//
// The common piece keeps its state for the run, as the program's process
// does, so each case runs it in a child process of its own and reads back
// what each block gave.
#include "platform/common/stream_line.h"
#include "tests/support/case_names.h"
#include "tests/support/escaped_bytes.h"
#include "tests/unit/common_piece_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One request of the scripted backend: bytes (at most the capacity asked
// for are handed over; the rest stays for the next request), the end of
// input, or a failed request.
struct Request {
    enum Kind { Bytes, End, Failure } kind;
    std::string bytes;
};

Request bytes(std::string text) { return {Request::Bytes, std::move(text)}; }
const Request endOfInput{Request::End, {}};
const Request failure{Request::Failure, {}};

struct Script {
    bool stream = true;
    std::vector<Request> requests;
    std::size_t next = 0;
    int made = 0;
};

Script script;

} // namespace

namespace platform::backend {

int32_t readInputRequest(char* area, int32_t capacity) {
    ++script.made;
    if (script.next == script.requests.size()) {
        return 0; // nothing more is scripted: the end of input
    }
    Request& request = script.requests[script.next];
    if (request.kind != Request::Bytes) {
        ++script.next;
        return request.kind == Request::End ? 0 : -1;
    }
    const std::size_t given = std::min(request.bytes.size(), static_cast<std::size_t>(capacity));
    std::copy_n(request.bytes.begin(), given, area);
    request.bytes.erase(0, given);
    if (request.bytes.empty()) {
        ++script.next;
    }
    return static_cast<int32_t>(given);
}

bool isStreamInput() { return script.stream; }

} // namespace platform::backend

namespace {

using testing_support::escaped;

struct StreamLineCase {
    const char* name;
    friend void PrintTo(const StreamLineCase& test, std::ostream* out) { *out << test.name; }
    bool stream;
    int32_t capacity;
    std::vector<Request> requests;
    // What each block gives, in turn: its bytes, "end" for 0 and "failed"
    // for -1.
    std::vector<std::string> blocks;
    int requestsMade; // by the blocks together
};

// What the blocks of the case give, one line each, then the number of
// requests made: read in a child process, with the common piece fresh.
std::vector<std::string> readBlocksInChild(const StreamLineCase& test) {
    return testing_support::toldByFreshProcess([&test] {
        script = {test.stream, test.requests};
        std::string told;
        for (std::size_t i = 0; i < test.blocks.size(); ++i) {
            char area[256] = {};
            const int32_t n = platform::common::readStreamBlock(area, test.capacity);
            told += testing_support::describedRead(area, n) + "\n";
        }
        return told + "requests " + std::to_string(script.made) + "\n";
    });
}

class StreamLine : public testing::TestWithParam<StreamLineCase> {};

TEST_P(StreamLine, HandsOverWholeLinesAndTheirEnd) {
    const StreamLineCase& test = GetParam();
    std::vector<std::string> expected;
    for (const std::string& block : test.blocks) {
        expected.push_back(block == "end" || block == "failed" ? block : escaped(block));
    }
    expected.push_back("requests " + std::to_string(test.requestsMade));
    EXPECT_EQ(readBlocksInChild(test), expected);
}

const StreamLineCase streamLineCases[] = {
    {"WholeLine", true, 132, {bytes("3\r\n")}, {"3\r\n"}, 1},
    {"LineInTwoPieces", true, 132, {bytes("3"), bytes("\r\n25\r\n")}, {"3\r\n25\r\n"}, 2},
    // The completion fills the rest of the area and stops there.
    {"PieceFillsTheArea", true, 4, {bytes("ab"), bytes("cdef\n")}, {"abcd", "ef\n"}, 3},
    // A failed request in mid-completion fails the block: the "3" before it
    // is no line, and the failure is no end of input.
    {"RequestFailsInMidLine", true, 132, {bytes("3"), failure, bytes("\r\n")}, {"failed"}, 2},
    {"RequestFailsAfterTwoPieces", true, 132, {bytes("1"), bytes("2"), failure}, {"failed"}, 3},
    // The end of input ends the last line, and is owed to the next block:
    // it stands there with no request, though the stream would now give
    // more (a second writer that opened it in between).
    {"EndAfterTheLastLineStands",
     true,
     132,
     {bytes("5"), endOfInput, bytes("7\r\n")},
     {"5", "end"},
     2},
    // Once it has been given, the next block asks the stream again.
    {"OwedEndIsGivenOnce",
     true,
     132,
     {bytes("5"), endOfInput, bytes("7\r\n")},
     {"5", "end", "7\r\n"},
     3},
    // A regular file's block is handed over as it came: its end follows it.
    {"FileBlockWithoutLineEnd", false, 132, {bytes("5")}, {"5", "end"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Blocks, StreamLine, testing::ValuesIn(streamLineCases),
                         testing_support::byName);

} // namespace
