// A program run with its standard streams redirected. See redirected_run.h.
//
// The streams are opened first, the child's ends and the test's own; the
// child is started with its ends; then the test feeds the input and
// collects the output and error until the child has ended and both are at
// their end, or the time limit has passed.
#include "tests/support/redirected_run.h"

#include "tests/support/descriptors.h"
#include "tests/support/temporary_directory.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace process_runner {

namespace {

// The streams of a run: the child's ends, which it gets at its start, and
// the test's own.
struct RunStreams {
    Descriptor childInput;
    Descriptor childOutput;
    Descriptor childError;
    Descriptor feed;         // the test's end of an input that it feeds
    Descriptor outputReader; // the test's end of an output pipe
    Descriptor errorReader;  // the test's end of the error pipe
    Descriptor outputFile;   // a file that the output goes to, read after the run
};

void openInput(const Input& input, RunStreams& streams) {
    switch (input.from) {
    case InputFrom::File:
        streams.childInput = anonymousFile();
        writeAll(streams.childInput.get(), input.bytes);
        ::lseek(streams.childInput.get(), 0, SEEK_SET);
        break;
    case InputFrom::Pipe:
    case InputFrom::NonBlockingPipe:
    case InputFrom::PacedPipe: {
        Pipe pipe = makePipe();
        streams.childInput = std::move(pipe.read);
        streams.feed = std::move(pipe.write);
        setNonBlocking(streams.feed.get());
        if (input.from == InputFrom::NonBlockingPipe) {
            setNonBlocking(streams.childInput.get());
        }
        break;
    }
    case InputFrom::PacedSocket: {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            fail("socketpair");
        }
        streams.feed.reset(fds[0]);
        streams.childInput.reset(fds[1]);
        setNonBlocking(streams.feed.get());
        break;
    }
    case InputFrom::Closed:
        break;
    case InputFrom::Path:
        streams.childInput.reset(::open(input.path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!streams.childInput.open()) {
            fail("open " + input.path);
        }
        break;
    }
}

Descriptor openForWriting(const char* path) {
    Descriptor device(::open(path, O_WRONLY | O_CLOEXEC));
    if (!device.open()) {
        fail(std::string("open ") + path);
    }
    return device;
}

void openOutput(OutputTo output, RunStreams& streams) {
    switch (output) {
    case OutputTo::Pipe: {
        Pipe pipe = makePipe();
        streams.outputReader = std::move(pipe.read);
        streams.childOutput = std::move(pipe.write);
        break;
    }
    case OutputTo::File:
        streams.outputFile = anonymousFile();
        streams.childOutput.reset(::fcntl(streams.outputFile.get(), F_DUPFD_CLOEXEC, 0));
        break;
    case OutputTo::Full:
        streams.childOutput = openForWriting("/dev/full");
        break;
    case OutputTo::NullDevice:
        streams.childOutput = openForWriting("/dev/null");
        break;
    case OutputTo::Closed:
        break;
    case OutputTo::ReaderGone: {
        Pipe pipe = makePipe();
        streams.childOutput = std::move(pipe.write); // the reading end closes here
        break;
    }
    case OutputTo::ReadOnly:
        streams.childOutput = anonymousFile(true);
        break;
    case OutputTo::NonBlockingPipe: {
        Pipe pipe = makeOnePagePipe();
        streams.outputReader = std::move(pipe.read);
        streams.childOutput = std::move(pipe.write);
        setNonBlocking(streams.childOutput.get());
        break;
    }
    }
}

void openError(ErrorTo error, RunStreams& streams) {
    if (error == ErrorTo::Pipe) {
        Pipe pipe = makePipe();
        streams.errorReader = std::move(pipe.read);
        streams.childError = std::move(pipe.write);
    }
}

// What passes between the test and the child while it runs: the input fed
// as its kind says, the output and error collected.
class Exchange {
  public:
    Exchange(const Streams& kinds, RunStreams& streams, int child, Clock::time_point deadline);

    // Until the child has ended and its output and error are at their end,
    // or the time limit; then how it ended and all it wrote.
    Outcome untilTheEnd();

  private:
    struct Watched {
        pollfd descriptors[3];
        Descriptor* owners[3];
        nfds_t count = 0;
        void add(Descriptor& owner, short events) {
            descriptors[count] = {owner.get(), events, 0};
            owners[count++] = &owner;
        }
    };

    [[nodiscard]] bool outputIsDue() const;
    void watchReaders(Watched& watched);
    void watchFeed(Watched& watched);
    void feedStep();
    void collectFrom(Descriptor& reader);
    void exchangeOnce();

    RunStreams& streams_;
    const int child_;
    const Clock::time_point deadline_;
    // The slow sides of non-blocking pipes take a step at a time, each once
    // the child sleeps, waiting for it.
    const bool slowFeed_;
    const bool slowReader_;
    const bool fedSocket_;
    std::string_view toFeed_;
    // A paced feed's pieces still to come, after the one in toFeed_, the
    // next one last.
    std::vector<std::string_view> piecesToCome_;
    bool reaped_ = false;
    Outcome outcome_;
};

Exchange::Exchange(const Streams& kinds, RunStreams& streams, int child, Clock::time_point deadline)
    : streams_(streams), child_(child), deadline_(deadline),
      slowFeed_(kinds.input.from == InputFrom::NonBlockingPipe),
      slowReader_(kinds.output == OutputTo::NonBlockingPipe),
      fedSocket_(kinds.input.from == InputFrom::PacedSocket) {
    if (kinds.input.from == InputFrom::PacedPipe || fedSocket_) {
        piecesToCome_.assign(kinds.input.pieces.rbegin(), kinds.input.pieces.rend());
    } else if (streams_.feed.open()) {
        toFeed_ = kinds.input.bytes;
    }
    if (toFeed_.empty() && piecesToCome_.empty()) {
        streams_.feed.reset();
    }
}

Outcome Exchange::untilTheEnd() {
    for (;;) {
        if (!reaped_ && reapChild(child_, WNOHANG, outcome_)) {
            reaped_ = true;
            streams_.feed.reset(); // nobody left to read it
        }
        if (reaped_ && !streams_.outputReader.open() && !streams_.errorReader.open()) {
            break;
        }
        if (Clock::now() >= deadline_) {
            killGroup(child_);
            if (!reaped_) {
                reapChild(child_, 0, outcome_);
            }
            outcome_.timedOut = true;
            break;
        }
        exchangeOnce();
    }
    if (streams_.outputFile.open()) {
        ::lseek(streams_.outputFile.get(), 0, SEEK_SET);
        while (readSome(streams_.outputFile.get(), outcome_.out)) {
        }
    }
    return std::move(outcome_);
}

// A slow reader's next step is due once the child sleeps with input to
// read, or none to come: it waits for room in the output pipe. A pipe of
// one page has none until its page has been read whole, so a child that
// writes more than a page finds it full.
bool Exchange::outputIsDue() const {
    if (!slowReader_ || reaped_) {
        return true;
    }
    return processState(child_) == 'S' &&
           (!slowFeed_ || !streams_.feed.open() || !isEmptyPipe(streams_.feed.get(), false));
}

void Exchange::watchReaders(Watched& watched) {
    if (streams_.outputReader.open() && outputIsDue()) {
        watched.add(streams_.outputReader, POLLIN);
    }
    if (streams_.errorReader.open()) {
        watched.add(streams_.errorReader, POLLIN);
    }
}

// A paced feed's next piece once the child has taken all before it; a slow
// feed's next line once the child sleeps on the empty pipe.
void Exchange::watchFeed(Watched& watched) {
    if (!streams_.feed.open()) {
        return;
    }
    if (toFeed_.empty() && !piecesToCome_.empty() && isEmptyPipe(streams_.feed.get(), fedSocket_)) {
        toFeed_ = piecesToCome_.back();
        piecesToCome_.pop_back();
    }
    const bool due =
        !slowFeed_ || (isEmptyPipe(streams_.feed.get(), false) && processState(child_) == 'S');
    if (!toFeed_.empty() && due) {
        watched.add(streams_.feed, POLLOUT);
    }
}

void Exchange::feedStep() {
    std::size_t step = toFeed_.size();
    if (slowFeed_) {
        std::size_t lineEnd = toFeed_.find('\n');
        if (lineEnd != std::string_view::npos) {
            step = lineEnd + 1;
        }
    }
    ssize_t n = ::write(streams_.feed.get(), toFeed_.data(), step);
    if (n > 0) {
        toFeed_.remove_prefix(static_cast<std::size_t>(n));
    }
    if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
        (toFeed_.empty() && piecesToCome_.empty())) {
        streams_.feed.reset();
    }
}

void Exchange::collectFrom(Descriptor& reader) {
    const bool output = &reader == &streams_.outputReader;
    std::string& into = output ? outcome_.out : outcome_.err;
    if (!readSome(reader.get(), into, output && slowReader_ ? 1024 : 4096)) {
        reader.reset();
    }
}

void Exchange::exchangeOnce() {
    Watched watched;
    watchReaders(watched);
    watchFeed(watched);
    // Short waits while the child runs, so its end is seen promptly, and
    // while a slow side has steps to come.
    const bool shortWaits = !reaped_ || slowFeed_ || slowReader_;
    const int wait =
        shortWaits ? std::min(5, millisecondsLeft(deadline_)) : millisecondsLeft(deadline_);
    if (::poll(watched.descriptors, watched.count, wait) < 0 && errno != EINTR) {
        fail("poll");
    }
    for (nfds_t i = 0; i < watched.count; ++i) {
        if (watched.descriptors[i].revents == 0) {
            continue;
        }
        if (watched.owners[i] == &streams_.feed) {
            feedStep();
        } else {
            collectFrom(*watched.owners[i]);
        }
    }
}

} // namespace

Outcome run(const Command& command, const Streams& streams) {
    std::optional<TemporaryDirectory> ownDirectory;
    std::filesystem::path directory = command.workingDirectory;
    if (directory.empty()) {
        directory = ownDirectory.emplace().path();
    }
    const Launch launch(command, directory);

    RunStreams opened;
    openInput(streams.input, opened);
    openOutput(streams.output, opened);
    openError(streams.error, opened);

    const int sources[3] = {opened.childInput.get(), opened.childOutput.get(),
                            opened.childError.get()};
    const Clock::time_point deadline = Clock::now() + command.timeout;
    const int child = launch.start(sources, false);
    opened.childInput.reset();
    opened.childOutput.reset();
    opened.childError.reset();
    return Exchange(streams, opened, child, deadline).untilTheEnd();
}

} // namespace process_runner
