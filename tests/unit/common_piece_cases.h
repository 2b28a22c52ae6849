// What the cases of the pieces in platform/common/ share, each piece over a
// scripted backend of its test's own. A piece keeps its state for the run,
// as the program's process does, so a case runs it in a child process of its
// own, where the piece is fresh, and reads back what the child told, line by
// line; what a read gave is told in the same words in every such test.
#pragma once

#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A read's result, as a case tells it: its bytes, "end" for 0, "failed"
// for -1.
inline std::string describedRead(const char* area, int32_t n) {
    if (n < 0) {
        return "failed";
    }
    return n == 0 ? "end" : escaped({area, static_cast<std::size_t>(n)});
}

// The lines of what tell() returns, called in a child process; empty when
// the child could not be started, and then the case has failed.
template <typename Tell> std::vector<std::string> toldByFreshProcess(Tell tell) {
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "pipe: " << errno;
        return {};
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << errno;
        close(report[0]);
        close(report[1]);
        return {};
    }
    if (child == 0) {
        close(report[0]);
        const std::string told = tell();
        const bool sent =
            write(report[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string told;
    char piece[256];
    for (ssize_t n = 0; (n = read(report[0], piece, sizeof piece)) > 0;) {
        told.append(piece, static_cast<std::size_t>(n));
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not report";
    std::vector<std::string> lines;
    for (std::size_t from = 0, end = 0; (end = told.find('\n', from)) != std::string::npos;
         from = end + 1) {
        lines.push_back(told.substr(from, end - from));
    }
    return lines;
}

} // namespace testing_support
