// Standard input far larger than the program ever holds. 100 MB of blanks
// with no line end: the month's READ skips blanks block by block and never
// holds more than one block, so the run's peak memory is that of a run with
// almost no input; the end of the input then ends the READ with 6501. And a
// file larger than any 32-bit size or offset can say: it is still a file.
#include "tests/program/program_under_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fault_tests {
namespace {

using process_runner::ErrorTo;
using process_runner::Input;
using process_runner::Outcome;
using process_runner::OutputTo;
using program_tests::afterBanner;
using program_tests::completedRun;
using program_tests::dayQuestion;
using program_tests::exitedWith;
using program_tests::isReport;
using program_tests::monthQuestion;
using program_tests::programCommand;
using program_tests::sameBytes;

constexpr std::size_t largeInput = 100u << 20;
// Far below the size of the input, far above what the run's own buffers and
// a sanitizer's bookkeeping move by between the two runs.
constexpr long allowedGrowthKilobytes = 16L * 1024;

std::filesystem::path writeBlanks(const process_runner::TemporaryDirectory& directory,
                                  const std::string& name, std::size_t size) {
    auto path = directory.path() / name;
    std::ofstream file(path, std::ios::binary);
    const std::string block(1u << 20, ' ');
    for (std::size_t left = size; left > 0;) {
        std::size_t part = std::min(left, block.size());
        file.write(block.data(), static_cast<std::streamsize>(part));
        left -= part;
    }
    return path;
}

// The run with its input on the file and its output on another, in time
// for the entry's limit of 60 s even under a sanitizer or an emulator.
Outcome runOnFiles(const std::filesystem::path& input) {
    process_runner::Command command = programCommand();
    command.timeout = std::chrono::seconds(50);
    return process_runner::run(command,
                               {Input::fromPath(input.string()), OutputTo::File, ErrorTo::Pipe});
}

TEST(PosixLargeInput, BlanksWithoutLineEndEndWith6501InFlatMemory) {
    process_runner::TemporaryDirectory directory;
    auto small = writeBlanks(directory, "small", 10);
    auto large = writeBlanks(directory, "large", largeInput);
    ASSERT_EQ(std::filesystem::file_size(large), largeInput);

    Outcome baseline = runOnFiles(small);
    Outcome outcome = runOnFiles(large);

    for (const Outcome* run : {&baseline, &outcome}) {
        ASSERT_PRED_FORMAT2(exitedWith, *run, 1);
        EXPECT_PRED_FORMAT3(isReport, run->err, 6501, "READ");
    }
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, afterBanner({std::string(monthQuestion)}) + "\r\n");
    EXPECT_LT(outcome.peakResidentKilobytes - baseline.peakResidentKilobytes,
              allowedGrowthKilobytes)
        << "peak memory " << outcome.peakResidentKilobytes << " KiB with 100 MiB of input, "
        << baseline.peakResidentKilobytes << " KiB with 10 bytes";
}

// A sparse file of just over 4 GiB: a whole dialogue's input, then a hole.
// Where the system's description of a file has 32-bit sizes, that file
// cannot be described, and a program that then takes its standard input for
// a console would read it as one (and fail on a block without a line end).
TEST(PosixLargeInput, AFileBeyondFourGibibytesIsReadAsTheFileItIs) {
    process_runner::TemporaryDirectory directory;
    auto input = directory.writeFile("input", "3\r\n25\r\n\r\n");
    std::filesystem::resize_file(input, (std::uintmax_t{4} << 30) + 1);

    Outcome outcome = process_runner::run(
        programCommand(), {Input::fromPath(input.string()), OutputTo::Pipe, ErrorTo::Pipe});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(
        sameBytes, outcome.out,
        completedRun({std::string(monthQuestion), std::string(dayQuestion)}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

} // namespace
} // namespace fault_tests
