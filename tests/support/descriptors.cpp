// The descriptors that a test holds of a child's streams. See descriptors.h.
#include "tests/support/descriptors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <linux/sockios.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace process_runner {

// Gives the tests owned descriptors for pipes and unnamed files, and the loops that write and read
// them. Pipes and files are made close-on-exec, so a started program keeps only what was
// duplicated onto its standard streams. readSome() reports the end of a stream as false,
// collectSome() then closes that reader, and callers take a closed reader as finished.
void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// The new descriptor must differ from the one held, which is closed first.
void Descriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

Pipe makePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    return {Descriptor(fds[0]), Descriptor(fds[1])};
}

Pipe makeOnePagePipe() {
    Pipe pipe = makePipe();
    if (::fcntl(pipe.write.get(), F_SETPIPE_SZ, 4096) < 0) {
        fail("F_SETPIPE_SZ");
    }
    return pipe;
}

std::string fillPipe(const Pipe& pipe) {
    const int size = ::fcntl(pipe.write.get(), F_GETPIPE_SZ);
    int held = 0;
    if (size < 0 || ::ioctl(pipe.read.get(), FIONREAD, &held) != 0) {
        fail("the pipe's size");
    }
    // A pipe of 4096 bytes that holds 100 gets 3996.
    std::string filler(static_cast<std::size_t>(size - held), '#');
    writeAll(pipe.write.get(), filler);
    return filler;
}

std::filesystem::path temporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    return (root != nullptr && *root != 0) ? root : "/tmp";
}

Descriptor anonymousFile(bool readOnly) {
    std::string pattern = (temporaryRoot() / "tarih-stream-XXXXXX").string();
    // mkostemp writes the chosen name into pattern, which the reopening and the unlink below rely
    // on.
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("mkostemp " + pattern);
    }
    // The access mode is fixed at opening, so the file is opened again by name, which must happen
    // before the unlink; the writable descriptor closes with this block.
    if (readOnly) {
        Descriptor writable(fd);
        fd = ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fail("open " + pattern);
        }
    }
    ::unlink(pattern.c_str());
    return Descriptor(fd);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the rest goes round again. A full non-blocking
        // descriptor ends in fail().
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool readSome(int fd, std::string& into, std::size_t most) {
    char block[4096];
    ssize_t n = ::read(fd, block, std::min(most, sizeof block));
    if (n > 0) {
        into.append(block, static_cast<std::size_t>(n));
        return true;
    }
    // True without new bytes means try again later, not the end.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

void collectSome(std::initializer_list<Collected> readers, int waitMilliseconds) {
    pollfd watched[8];
    const Collected* owners[8];
    nfds_t count = 0;
    for (const Collected& collected : readers) {
        if (collected.reader->open() && count < std::size(watched)) {
            watched[count] = {collected.reader->get(), POLLIN, 0};
            owners[count++] = &collected;
        }
    }
    if (::poll(watched, count, waitMilliseconds) <= 0) {
        return;
    }
    for (nfds_t i = 0; i < count; ++i) {
        // poll also reports a hang-up unasked, so a stream whose writer has gone is read to its
        // end and closed.
        if (watched[i].revents == 0) {
            continue;
        }
        // Unwanted bytes are still read, or the child could block on a full pipe.
        std::string dropped;
        std::string& into = owners[i]->into != nullptr ? *owners[i]->into : dropped;
        if (!readSome(owners[i]->reader->get(), into)) {
            owners[i]->reader->reset();
        }
    }
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

bool isEmptyPipe(int fd, bool socket) {
    int waiting = 0;
    return ::ioctl(fd, socket ? SIOCOUTQ : FIONREAD, &waiting) == 0 && waiting == 0;
}

} // namespace process_runner
