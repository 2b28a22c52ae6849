// The built program with standard input on a stream that ends, or fails,
// while the program completes a line that came in part, the test acting
// between the program's requests:
// - one stream socket for both input and output, as a parent that talks to
//   the program through one connection gives it: the test sends 3 with no
//   line end and closes its end with the program's output unread, so the
//   request that would complete the line fails (the connection was reset).
//   That is a read failure, 6500, not the end of input;
// - a FIFO whose writer sends 3, the line end and 25 with none, and closes
//   it: the end of input ends the day's line, and is owed to the next read,
//   the pause's. A second writer opens the FIFO before that read and sends
//   an empty line; the end stands all the same (6501 at the pause). The
//   program's output is a pipe of one page that the test fills while the
//   program waits for the rest of the day's line, so that the program
//   cannot come to its next read before the second writer is there.
#include "tests/program/program_under_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace program_tests {
namespace {

using process_runner::Descriptor;
using process_runner::HeldChild;
using process_runner::Outcome;

TEST(PosixSharedSocket, AFailedRequestInMidLineIsAReadFailure) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    Descriptor ours(ends[0]);
    Descriptor programs(ends[1]);
    process_runner::Pipe error = process_runner::makePipe();
    const int sources[3] = {programs.get(), programs.get(), error.write.get()};
    HeldChild program(programCommand(), sources);
    programs.reset();
    error.write.reset();

    process_runner::writeAll(ours.get(), "3");
    // Once the program has written, its output waits unread in our end.
    ASSERT_TRUE(program.waitUntil([&] {
        pollfd watched{ours.get(), POLLIN, 0};
        return ::poll(&watched, 1, 0) > 0;
    })) << "the program wrote nothing";
    ours.reset();
    const Outcome& outcome = program.finish({{&error.read, &program.outcome().err}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6500, "READ");
}

TEST(PosixFifo, TheEndAfterTheLastLineStandsForASecondWriter) {
    process_runner::TemporaryDirectory directory;
    const std::string fifo = (directory.path() / "input").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading first, so that the writers' opens do not wait; the
    // program's reads block.
    Descriptor input(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(input.open());
    ::fcntl(input.get(), F_SETFL, ::fcntl(input.get(), F_GETFL) & ~O_NONBLOCK);
    Descriptor firstWriter(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(firstWriter.open());
    process_runner::writeAll(firstWriter.get(), "3\r\n25");

    process_runner::Pipe output = process_runner::makeOnePagePipe();
    process_runner::Pipe error = process_runner::makePipe();
    const int sources[3] = {input.get(), output.write.get(), error.write.get()};
    HeldChild program(programCommand(), sources);
    input.reset();
    error.write.reset();

    // The program has read all that the first writer sent and waits for the
    // rest of the day's line.
    ASSERT_TRUE(program.waitUntil([&] {
        return process_runner::isEmptyPipe(firstWriter.get(), false) &&
               process_runner::processState(program.pid()) == 'S';
    })) << "the program did not wait for the rest of the line";
    // Its output pipe full, its next write waits for the test.
    const std::string filler = process_runner::fillPipe(output);
    pollfd room{output.write.get(), POLLOUT, 0};
    ASSERT_EQ(::poll(&room, 1, 0), 0) << "the output pipe is not full";
    output.write.reset();

    // The first writer's close ends the line; the read that found the end
    // has returned once the program's count of reads has gone up.
    const auto readsBefore = process_runner::processCount(program.pid(), "syscr");
    ASSERT_TRUE(readsBefore.has_value()) << "the program's count of reads cannot be told";
    firstWriter.reset();
    ASSERT_TRUE(program.waitUntil([&] {
        return process_runner::processCount(program.pid(), "syscr").value_or(0) > *readsBefore;
    })) << "the program never came back from its read";
    Descriptor secondWriter(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(secondWriter.open()) << "open " << fifo << ": " << errno;
    process_runner::writeAll(secondWriter.get(), "\r\n");
    secondWriter.reset();
    const Outcome& outcome = program.finish(
        {{&output.read, &program.outcome().out}, {&error.read, &program.outcome().err}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6501, "WRITE");
    const std::string beforeTheEnd = afterBanner({std::string(monthQuestion)});
    const std::string whole =
        completedRun({std::string(monthQuestion), std::string(dayQuestion)}, "Koc");
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out,
                        beforeTheEnd + filler + whole.substr(beforeTheEnd.size()));
}

} // namespace
} // namespace program_tests
