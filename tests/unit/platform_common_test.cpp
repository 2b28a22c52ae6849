// The pieces that the backends share, on their own: what a typed line's
// request leaves to the next one, and an answer asked once.
#include "platform/common/line_hand_over.h"
#include "platform/common/remembered_answer.h"
#include "tests/support/case_names.h"
#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;

// How the request that read the text ends it.
enum class End { Line, LastLine, Cut };

struct LineHandOverCase {
    const char* name;
    friend void PrintTo(const LineHandOverCase& test, std::ostream* out) { *out << test.name; }
    std::string text;
    int32_t capacity;
    End end;
    std::string handed;            // what the request hands over
    bool cut;                      // whether the discard finds the line cut
    std::vector<std::string> owed; // what each request after it gives unread; "" for the end
};

const LineHandOverCase lineHandOverCases[] = {
    {"LineWithRoom", "ab", 8, End::Line, "ab\r\n", false, {}},
    // Only the CR fits: the LF comes with the next request.
    {"LineOneShortOfTheCapacity", "abc", 4, End::Line, "abc\r", false, {"\n"}},
    {"LastLineWithRoom", "ab", 8, End::LastLine, "ab\r\n", false, {""}},
    {"LastLineOneShortOfTheCapacity", "abc", 4, End::LastLine, "abc\r", false, {"\n", ""}},
    {"CutLine", "abcd", 4, End::Cut, "abcd", true, {}},
    // A quoted LF on the last byte would pass for the line's end.
    {"CutLineWithLfOnItsLastByte", "abc\n", 4, End::Cut, "abc\r", true, {}},
};

class LineHandOverRequests : public testing::TestWithParam<LineHandOverCase> {};

TEST_P(LineHandOverRequests, LeaveTheRestToTheNext) {
    const LineHandOverCase& test = GetParam();
    platform::common::LineHandOver line;
    char area[16] = {};
    line.beginRequest();
    ASSERT_EQ(line.handOwed(area), -1) << "a new line owes nothing";
    std::copy(test.text.begin(), test.text.end(), area);
    const auto length = static_cast<int32_t>(test.text.size());
    int32_t handed = 0;
    switch (test.end) {
    case End::Line:
        handed = line.endLine(area, length, test.capacity);
        break;
    case End::LastLine:
        handed = line.endLastLine(area, length, test.capacity);
        break;
    case End::Cut:
        handed = line.cutLine(area, test.capacity);
        break;
    }
    EXPECT_EQ(escaped({area, static_cast<std::size_t>(handed)}), escaped(test.handed));
    EXPECT_EQ(line.takeCut(), test.cut);
    EXPECT_FALSE(line.takeCut()) << "the discard takes the cut once";
    for (const std::string& owed : test.owed) {
        SCOPED_TRACE("owed " + escaped(owed));
        char next[4] = {};
        line.beginRequest();
        int32_t given = line.handOwed(next);
        ASSERT_EQ(given, static_cast<int32_t>(owed.size()));
        EXPECT_EQ(escaped({next, static_cast<std::size_t>(given)}), escaped(owed));
    }
    char after[4] = {};
    EXPECT_EQ(line.handOwed(after), -1) << "nothing is owed twice";
}

INSTANTIATE_TEST_SUITE_P(Ends, LineHandOverRequests, testing::ValuesIn(lineHandOverCases),
                         testing_support::byName);

// The next request forgets a cut that no discard asked about.
TEST(LineHandOver, NextRequestForgetsTheCut) {
    platform::common::LineHandOver line;
    char area[4] = {'a', 'b', 'c', 'd'};
    line.cutLine(area, 4);
    line.beginRequest();
    EXPECT_FALSE(line.takeCut());
}

TEST(RememberedAnswer, IsAskedOnceAndKept) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        platform::common::RememberedAnswer remembered;
        int asked = 0;
        auto question = [&] {
            ++asked;
            return answer;
        };
        EXPECT_EQ(remembered.ask(question), answer);
        EXPECT_EQ(remembered.ask(question), answer);
        EXPECT_EQ(asked, 1);
    }
}

} // namespace
