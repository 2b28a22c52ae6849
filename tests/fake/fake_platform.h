// A platform of the tests' own: scripted reads, recorded writes, injectable
// failures, counted allocations, and an exit that returns to the test.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake {

// Thrown by exitProcess, so that a test sees how the run ended.
struct ProcessExit {
    int code;
};

// One scripted read request: its bytes (at most the capacity asked for are
// handed out; the rest stays for the next request), or a failed read.
struct ReadStep {
    std::string bytes;
    bool fails = false;
};

// One call of discardRestOfInputLine.
struct Discard {
    std::string bytes;          // the rest of the cut line that it dropped, if any
    std::size_t commandsBefore; // how many commands had run before it
};

struct WriteRequest {
    platform::Stream stream;
    std::string bytes; // as passed
    int32_t accepted;
};

// Decides a write request's result; nullopt accepts it whole.
using WriteHook = std::function<std::optional<platform::WriteResult>(
    platform::Stream stream, std::string_view bytes, int index)>;

struct Settings {
    bool inputIsDevice = false;
    bool outputIsDevice = false;
    std::vector<ReadStep> reads; // when they are used up, reads give 0
    WriteHook writeHook;
    int failAllocationNumber = 0; // the Nth allocation (from 1) fails; 0 for none
    bool commandLineMissing = false;
    bool environmentMissing = false;
    int32_t commandStatus = 0;
};

// Starts over with the settings; frees what the previous run left.
void reset(Settings settings);

// Settings for input from a file or a pipe, read in blocks of at most the
// given size (0: as large as each request asks).
Settings redirected(std::string_view input, std::size_t blockSize = 0);

// Settings for a console: each string is one typed line as the console hands
// it over, CR LF included. A line longer than a read whose rest has no LF
// is one that the input stopped in (a hang-up): its discard says so.
Settings atConsole(std::vector<std::string> lines);

const std::vector<WriteRequest>& writes();
std::string written(platform::Stream stream); // the accepted bytes, in order
const std::vector<int32_t>& readCapacities(); // the capacity of each read request
const std::vector<std::string>& commands();   // texts given to the interpreter
// At a console a read of less than its typed line leaves the rest of the
// line for the next read, or for a discard, which drops it.
const std::vector<Discard>& discards();
std::string unreadInput(); // what no read or discard has taken, in order
int outstandingAllocations();
int allocationCount();

// Runs the whole program as its entry point does and returns the exit code.
int runProgram();

// Runs a piece of the run-time and returns the exit code it ended with, or
// nullopt when it returned.
std::optional<int> runPiece(const std::function<void()>& piece);

} // namespace fake
