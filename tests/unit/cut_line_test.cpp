// The rest of a typed line that a read cut short, over the fake platform:
// the closing pause drops it right after its read, before the command runs,
// and the end of the run drops what a READ left (6407), so that neither the
// command nor the program's parent reads it. What was typed after the line
// stays unread.
#include "tests/fake/fake_platform.h"
#include "tests/support/case_names.h"
#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::escaped;

struct CutLineCase {
    const char* name;
    friend void PrintTo(const CutLineCase& test, std::ostream* out) { *out << test.name; }
    fake::Settings settings;
    int exitCode;
    std::vector<std::string> commands;
    // Each discard as "<commands run before it>:<bytes it dropped>", escaped.
    std::vector<std::string> discards;
    std::string unread;
};

std::vector<std::string> describedDiscards() {
    std::vector<std::string> described;
    for (const fake::Discard& discard : fake::discards()) {
        described.push_back(std::to_string(discard.commandsBefore) + ":" + escaped(discard.bytes));
    }
    return described;
}

class CutLine : public testing::TestWithParam<CutLineCase> {};

TEST_P(CutLine, LeavesNoRestOfTheLineToAnyoneElse) {
    const CutLineCase& test = GetParam();
    fake::reset(test.settings);

    EXPECT_EQ(fake::runProgram(), test.exitCode);
    EXPECT_EQ(fake::commands(), test.commands);
    EXPECT_EQ(describedDiscards(), test.discards);
    EXPECT_EQ(escaped(fake::unreadInput()), escaped(test.unread));
}

const std::string k200(200, 'k');
const std::string seven200(200, '7');

fake::Settings redirectedWithTypeAhead() {
    return fake::redirected("3\r\n25\r\n" + k200 + "\r\nnext\r\n");
}

const CutLineCase cutLineCases[] = {
    // The pause reads 128 bytes; the 74 after them are the rest of its line,
    // dropped before anything could run. The line does not fit: nothing runs.
    {"LongReplyAtThePause",
     fake::atConsole({"3\r\n", "25\r\n", k200 + "\r\n", "next\r\n"}),
     0,
     {},
     {"0:" + std::string(72, 'k') + "\\r\\n", "0:"},
     "next\r\n"},
    {"ReplyOfOneRequestAtThePause",
     fake::atConsole({"3\r\n", "25\r\n", "dir\r\n", "next\r\n"}),
     0,
     {"dir"},
     {"0:", "1:"},
     "next\r\n"},
    // The month's READ takes 132 bytes, raises 6407, and the end of the run
    // drops the other 70.
    {"LineTooLongAtTheMonth",
     fake::atConsole({seven200 + "\r\n", "3\r\n"}),
     1,
     {},
     {"0:" + std::string(68, '7') + "\\r\\n"},
     "3\r\n"},
    // The console hangs up in a long reply: the line never ended, so its
    // first bytes are no reply.
    {"HangUpInLongReplyAtThePause",
     fake::atConsole({"3\r\n", "25\r\n", k200}),
     0,
     {},
     {"0:" + std::string(72, 'k'), "0:"},
     ""},
    // Redirected input is not a console: the pause reads its line through
    // the buffer, and nothing is left to anyone, so nothing is dropped. The
    // line does not fit: nothing runs.
    {"RedirectedLongReplyHasNoRestToDrop", redirectedWithTypeAhead(), 0, {}, {"0:"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Runs, CutLine, testing::ValuesIn(cutLineCases), testing_support::byName);

} // namespace
