// The descriptors that a test holds of a child's streams: one that closes
// itself, pipes, unnamed files, and whole writes and single reads on them.
// Every failure throws std::runtime_error with the call and its errno.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace process_runner {

// Throws std::runtime_error naming what failed and errno's text.
[[noreturn]] void fail(const std::string& what);

// A descriptor that is closed when it goes.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool open() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

  private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// A pipe whose ends are closed on exec.
Pipe makePipe();

// The same, holding one page (4096 bytes) where a pipe holds 16 pages by
// default: a test can fill it (fillPipe), and a child's output fills it
// soon.
Pipe makeOnePagePipe();

// Fills the pipe, from the test's own writing end, with '#' up to what it
// holds: the bytes written, which its reader finds after those it held.
std::string fillPipe(const Pipe& pipe);

// $TMPDIR, or /tmp.
std::filesystem::path temporaryRoot();

// A regular file with no name, open for reading and writing, or for
// reading only.
Descriptor anonymousFile(bool readOnly = false);

// Writes all the bytes, waiting as long as the descriptor blocks.
void writeAll(int fd, std::string_view bytes);

// Appends what one read of at most `most` bytes gives; false at the end of
// the stream (0, or EIO from a terminal whose other side has gone).
bool readSome(int fd, std::string& into, std::size_t most = 4096);

// One reader of a child's stream, and where its bytes go (nowhere: null).
struct Collected {
    Descriptor* reader;
    std::string* into;
};

// Waits at most the milliseconds for any of the open readers to have bytes,
// and appends what one read of each that has gives; a reader at its end is
// closed. With no open reader it only waits.
void collectSome(std::initializer_list<Collected> readers, int waitMilliseconds);

void setNonBlocking(int fd);

// Whether the pipe, or the stream socket, whose writing end this is holds
// nothing that its reader has not taken: a pipe counts its bytes at either
// end, a socket those sent and not yet read at the sender's.
bool isEmptyPipe(int fd, bool socket);

} // namespace process_runner
