// The typed line at a terminal that the backends share
// (platform/common/typed_line.cpp), over a scripted terminal of the test's
// own: a line read whole and handed over request by request in a console's
// shape, its LF owed when only its CR fits, its rest held for the requests
// after and never asked of the terminal again, a line feed quoted into the
// line no line end; the end-of-input key in mid-line a last line, a
// terminal that stopped or failed no line at all; and the discard of a cut
// line's rest, which tells whether the line ended.
//
// The common piece keeps its state for the run, as the program's process
// does, so each case runs it in a child process of its own and reads back
// what each step gave.
#include "platform/common/typed_line.h"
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

// One request of the scripted terminal: the bytes that it hands over at
// once (the request's area always holds them), the end-of-input key, a
// terminal that stopped (a hang-up), or a failed request.
struct Request {
    enum Kind { Bytes, Key, Stopped, Failure } kind;
    std::string bytes;
};

Request bytes(std::string text) { return {Request::Bytes, std::move(text)}; }
const Request endOfInputKey{Request::Key, {}};
const Request stopped{Request::Stopped, {}};
const Request failure{Request::Failure, {}};

struct Script {
    std::vector<Request> requests;
    std::size_t next = 0;
    bool stopped = false; // what the last request that gave nothing was
    int shortNotes = 0;
};

Script script;

} // namespace

namespace platform::backend {

// A request beyond the script fails, and is counted: the case's count of
// requests then tells.
int32_t readTypedBytes(char* area, int32_t capacity) {
    if (script.next++ >= script.requests.size()) {
        return -1;
    }
    const Request& request = script.requests[script.next - 1];
    script.stopped = request.kind == Request::Stopped;
    switch (request.kind) {
    case Request::Bytes: {
        const std::size_t given =
            std::min(request.bytes.size(), static_cast<std::size_t>(capacity));
        std::copy_n(request.bytes.begin(), given, area);
        return static_cast<int32_t>(given);
    }
    case Request::Key:
    case Request::Stopped:
        return 0;
    case Request::Failure:
        return -1;
    }
    return -1;
}

bool endsTypedLine(char byte) { return byte == '\n'; }

void noteShortTypedBytes() { ++script.shortNotes; }

bool typedInputStopped() { return script.stopped; }

} // namespace platform::backend

namespace {

using testing_support::escaped;

// One step of a case: a read of the line into an area of the capacity, or
// the discard of a cut line's rest (capacity 0).
struct Step {
    int32_t capacity;
    // What it gives: for a read its bytes, "end" for 0 and "failed" for -1;
    // for the discard "ended" or "not ended".
    std::string gives;
};

Step read(int32_t capacity, std::string gives) { return {capacity, std::move(gives)}; }
Step discard(std::string gives) { return {0, std::move(gives)}; }

struct TypedLineCase {
    const char* name;
    friend void PrintTo(const TypedLineCase& test, std::ostream* out) { *out << test.name; }
    std::vector<Request> requests; // all of them made, and no more
    std::vector<Step> steps;
    int shortNotes; // how often the backend heard of bytes that came short
};

// What each step gives, one line each, then the requests made and the
// backend's notes: in a child process, with the common piece fresh.
std::vector<std::string> stepsInChild(const TypedLineCase& test) {
    return testing_support::toldByFreshProcess([&test] {
        script = {test.requests};
        std::string told;
        for (const Step& step : test.steps) {
            if (step.capacity == 0) {
                told += platform::common::discardRestOfTypedLine() ? "ended\n" : "not ended\n";
                continue;
            }
            char area[256] = {};
            const int32_t n = platform::common::readTypedLine(area, step.capacity);
            told += testing_support::describedRead(area, n) + "\n";
        }
        return told + "requests " + std::to_string(script.next) + ", short " +
               std::to_string(script.shortNotes) + "\n";
    });
}

class TypedLine : public testing::TestWithParam<TypedLineCase> {};

TEST_P(TypedLine, IsHandedOverAsAConsoleHandsItOver) {
    const TypedLineCase& test = GetParam();
    std::vector<std::string> expected;
    for (const Step& step : test.steps) {
        const bool named = step.capacity == 0 || step.gives == "end" || step.gives == "failed";
        expected.push_back(named ? step.gives : escaped(step.gives));
    }
    expected.push_back("requests " + std::to_string(test.requests.size()) + ", short " +
                       std::to_string(test.shortNotes));
    EXPECT_EQ(stepsInChild(test), expected);
}

const TypedLineCase typedLineCases[] = {
    {"WholeLine", {bytes("3\n")}, {read(132, "3\r\n")}, 0},
    // Only the CR fits: the LF comes with the next request, unread.
    {"LineOneShortOfTheArea", {bytes("abc\n")}, {read(4, "abc\r"), read(4, "\n")}, 0},
    // A longer line is held: its rest comes from what was read, and the
    // terminal is not asked again.
    {"LongLineHeldForTheNextRequest", {bytes("abcdef\n")}, {read(4, "abcd"), read(4, "ef\r\n")}, 0},
    {"CutLineDiscardedFromWhatIsHeld", {bytes("abcdef\n")}, {read(4, "abcd"), discard("ended")}, 0},
    // A line feed quoted into the line is no line end, in mid-line nor on
    // the last byte of a cut request, which a LF there would end.
    {"QuotedLineFeedInMidLine",
     {bytes("ab\ncd\n"), bytes("x\n")},
     {read(4, "ab\nc"), discard("ended"), read(4, "x\r\n")},
     0},
    {"QuotedLineFeedOnTheCutsLastByte",
     {bytes("abc\nde\n"), bytes("x\n")},
     {read(4, "abc\r"), discard("ended"), read(4, "x\r\n")},
     0},
    // The end-of-input key: at the start of a line the end of input; in
    // mid-line the end of a last line, whose end of input the next request
    // gives unread.
    {"EndOfInputKeyAtTheStart", {endOfInputKey}, {read(132, "end")}, 0},
    {"EndOfInputKeyInMidLine",
     {bytes("ab"), endOfInputKey},
     {read(132, "ab\r\n"), read(132, "end")},
     1},
    {"EndOfInputKeyOneShortOfTheArea",
     {bytes("abc"), endOfInputKey},
     {read(4, "abc\r"), read(4, "\n"), read(4, "end")},
     0},
    // A terminal that stopped, or failed, in mid-line: the user never
    // ended the line, so none is handed over.
    {"StoppedInMidLine", {bytes("ab"), stopped}, {read(132, "end")}, 1},
    {"FailedInMidLine", {bytes("ab"), failure}, {read(132, "failed")}, 1},
    // A terminal that hands over a key at a time: its line is made of
    // them, and its cut rest read up to the line end, nothing after it.
    {"KeysOneAtATime", {bytes("a"), bytes("b"), bytes("\n")}, {read(132, "ab\r\n")}, 2},
    {"KeysOfACutLineDiscardedToTheLineEnd",
     {bytes("a"), bytes("b"), bytes("c"), bytes("d"), bytes("e"), bytes("\n")},
     {read(4, "abcd"), discard("ended")},
     2},
    // The discard: the end-of-input key ends the line; a terminal that
    // stops or fails first leaves it unended.
    {"DiscardEndedByTheKey",
     {bytes("abcdef"), endOfInputKey},
     {read(4, "abcd"), discard("ended")},
     0},
    {"DiscardStopped", {bytes("abcdef"), stopped}, {read(4, "abcd"), discard("not ended")}, 0},
    {"DiscardFailed", {bytes("abcdef"), failure}, {read(4, "abcd"), discard("not ended")}, 0},
    // Nothing cut, nothing read; and the next request forgets the cut that
    // no discard asked about.
    {"DiscardWithNothingCut", {bytes("ab\n")}, {read(132, "ab\r\n"), discard("ended")}, 0},
    {"NextRequestForgetsTheCut",
     {bytes("abcdef\n")},
     {read(4, "abcd"), read(4, "ef\r\n"), discard("ended")},
     0},
};

INSTANTIATE_TEST_SUITE_P(Requests, TypedLine, testing::ValuesIn(typedLineCases),
                         testing_support::byName);

} // namespace
