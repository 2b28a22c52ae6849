// The built program with standard input on a pipe, or on POSIX a socket,
// whose writer makes its lines in pieces, each written once the program has read all before it: a
// read then gives part of a line. The program reads on until the line has
// ended, so each value and the pause's reply are those of the whole line;
// only the real end of input ends a line that has no line end.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::Outcome;
using process_runner::TemporaryDirectory;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

struct PacedCase {
    const char* name;
    friend void PrintTo(const PacedCase& test, std::ostream* out) { *out << test.name; }
    std::vector<std::string> pieces;
    std::string sign;
    int reportNumber; // of a WRITE report at the pause; 0: none, exit code 0
};

// The reply writes a file named by its end: a reply cut after "ma" would
// make "ma", the whole one "made.txt". The same with sh and with cmd.exe.
const std::string replyStart = "echo made>ma";
const std::string replyEnd = "de.txt";

// Runs the case with its pieces fed through the input and checks that every
// line came whole.
void expectEveryLineWhole(const PacedCase& test, const Input& input) {
    TemporaryDirectory directory;
    process_runner::Command command = programCommand();
    command.workingDirectory = directory.path();

    Outcome outcome = process_runner::run(command, {input, {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, test.reportNumber == 0 ? 0 : 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, test.sign));
    if (test.reportNumber != 0) {
        EXPECT_PRED_FORMAT3(isReport, outcome.err, test.reportNumber, "WRITE");
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    }
    std::string sent;
    for (const std::string& piece : test.pieces) {
        sent += piece;
    }
    const bool replied = sent.find(replyStart + replyEnd) != std::string::npos;
    // Nothing else: a reply cut where a read ended would make another file.
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        made.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(made, replied ? std::vector<std::string>{"made.txt"} : std::vector<std::string>{});
}

class PacedPipe : public testing::TestWithParam<PacedCase> {};

TEST_P(PacedPipe, GivesEveryLineWhole) {
    expectEveryLineWhole(GetParam(), Input::pacedPipe(GetParam().pieces));
}

// A socket as standard input is read as a pipe is: a line in pieces is
// read on until its end.
class PacedSocket : public testing::TestWithParam<PacedCase> {};

TEST_P(PacedSocket, GivesEveryLineWhole) {
    expectEveryLineWhole(GetParam(), Input::pacedSocket(GetParam().pieces));
}

// The text as a writer that sends it a byte at a time makes it.
std::vector<std::string> byteByByte(std::vector<std::string> pieces, const std::string& text) {
    for (char byte : text) {
        pieces.emplace_back(1, byte);
    }
    return pieces;
}

const PacedCase pacedCases[] = {
    // Month 1 and day 1 if a read's end passed for a line end; the pause
    // would then run "25".
    {"NumberSplitAtTheMonth", {"1", "1\r\n25\r\n\r\n"}, "Yay", 0},
    {"NumberSplitAtTheDay", {"3\r\n2", "5\r\n\r\n"}, "Koc", 0},
    // The block is filled to its last byte by the next piece: month 11. A
    // block completed one byte short would end the line after "1" (month
    // 1, day 1: Oglak).
    {"LineFillsTheBlockInTheNextPiece", {std::string(130, ' ') + "1", "1\r\n25\r\n\r\n"}, "Yay", 0},
    {"ReplySplit", {"3\r\n25\r\n" + replyStart, replyEnd + "\r\n"}, "Koc", 0},
    // The real end of input ends the last line: its value counts, and the
    // read after it finds the end of input.
    {"LastNumberWithoutLineEnd", {"3\r\n2", "5"}, "Koc", 6501},
    {"LastReplyWithoutLineEnd", {"3\r\n25\r\n" + replyStart, replyEnd}, "Koc", 0},
    // Every byte its own read, the CR and the LF of a line end apart: the
    // day 025 cut after its 0 or its 2 would give Balik, a reply cut
    // anywhere would make a file of another name, or none.
    {"NumbersByteByByte", byteByByte({}, "3\r\n025\r\n\r\n"), "Koc", 0},
    {"ReplyByteByByte", byteByByte({"3\r\n25\r\n"}, replyStart + replyEnd + "\r\n"), "Koc", 0},
    {"LastReplyByteByByteWithoutLineEnd", byteByByte({"3\r\n25\r\n"}, replyStart + replyEnd), "Koc",
     0},
};

INSTANTIATE_TEST_SUITE_P(Pieces, PacedPipe, testing::ValuesIn(pacedCases), testing_support::byName);
INSTANTIATE_TEST_SUITE_P(PosixPieces, PacedSocket, testing::ValuesIn(pacedCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
