// Starts the built program with its standard input and output on files (or
// closed) and its standard error collected, under a limit on the size of
// the files it writes, and reports how it ended with its peak memory: for
// the fault tests that the process runner does not cover, a file that fills
// up and memory growth.
#pragma once

#include "tests/support/process_runner.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace fault_tests {

struct LimitedStreams {
    // Each is opened on its path; nullopt leaves the descriptor closed.
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> output;
    // RLIMIT_FSIZE in the child, with SIGXFSZ at its default action, as a
    // shell's ulimit -f leaves it: the program makes a write past the limit
    // fail with EFBIG instead of ending the process. Standard error is a
    // pipe, which the limit does not touch.
    std::optional<long> fileSizeLimit;
};

struct LimitedOutcome {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
    std::string err;                // standard error
    long peakResidentKilobytes = 0; // ru_maxrss of the child, from wait4
};

LimitedOutcome runLimited(const process_runner::Command& command, const LimitedStreams& streams,
                          std::chrono::milliseconds timeout = std::chrono::seconds(120));

} // namespace fault_tests
