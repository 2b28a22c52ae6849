// The built program with standard input or output on a pipe that its parent
// left non-blocking, the other side slow: input that comes a line at a time,
// a reader that takes its time with a pipe of one page. A read or write that
// would have to wait is waited for, so the run is the same as with pipes
// that block: every line arrives.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::InputFrom;
using process_runner::Outcome;
using process_runner::OutputTo;

struct NonBlockingCase {
    const char* name;
    friend void PrintTo(const NonBlockingCase& test, std::ostream* out) { *out << test.name; }
    InputFrom input;
    OutputTo output;
    int wrongMonths; // more output than one page of pipe holds, when many
};

class PosixNonBlockingPipe : public testing::TestWithParam<NonBlockingCase> {};

TEST_P(PosixNonBlockingPipe, EveryLineArrives) {
    const NonBlockingCase& test = GetParam();
    std::string input;
    std::vector<std::string> lines = {std::string(monthQuestion)};
    for (int i = 0; i < test.wrongMonths; ++i) {
        input += "13\r\n";
        lines.emplace_back(monthError);
    }
    input += "3\r\n25\r\n\r\n";
    lines.emplace_back(dayQuestion);
    Input from = test.input == InputFrom::NonBlockingPipe ? Input::nonBlockingPipe(input)
                                                          : Input::file(input);

    Outcome outcome = process_runner::run(programCommand(), {from, test.output, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun(lines, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

const NonBlockingCase nonBlockingCases[] = {
    {"NonBlockingInput", InputFrom::NonBlockingPipe, OutputTo::Pipe, 20},
    {"NonBlockingOutput", InputFrom::File, OutputTo::NonBlockingPipe, 400},
    {"NonBlockingInputAndOutput", InputFrom::NonBlockingPipe, OutputTo::NonBlockingPipe, 150},
};

INSTANTIATE_TEST_SUITE_P(PosixSides, PosixNonBlockingPipe, testing::ValuesIn(nonBlockingCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
