// A console connection's buffer and open line: input blocks read into it and
// taken a byte at a time, records composed in it and written as lines, and
// the line end that an open line is owed.
#include "console/console_connection.h"

#include "console/error_catalogue.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"
#include "console/statement_kind.h"
#include "platform/platform.h"

#include <cassert>
#include <cstring>

namespace console {

namespace {

constexpr char lineFeed = '\n';
constexpr char endOfFileMark = '\x1a'; // Ctrl-Z

// What is left of a record's characters after a request that did not take
// them all: the next request writes the rest, so that nothing of the line
// is lost. A failed request ends the run for lack of space or a denied
// access; after any other failure the bytes are lost, and the dialogue goes
// on. Kept out of line for bench/run's figure: inlined into each record's
// line, it makes a rejected line take 185 user instructions in place of 173.
[[gnu::noinline]] void writeRestOfRecord(const char* bytes, int32_t count,
                                         platform::WriteResult result) {
    for (;;) {
        if (result.accepted < 0) {
            switch (result.reason) {
            case platform::WriteFailure::NoSpace:
                raiseRunTimeError(errors::noSpace, currentStatementKind());
            case platform::WriteFailure::AccessDenied:
            case platform::WriteFailure::LockViolation:
                raiseRunTimeError(errors::accessDenied, currentStatementKind());
            default:
                return;
            }
        }
        bytes += result.accepted;
        count -= result.accepted;
        if (count == 0) {
            return;
        }
        result = writeRaw(platform::Stream::Output, bytes, count);
    }
}

// A record's characters, which the first request nearly always takes whole.
void writeRecordCharacters(const char* bytes, int32_t count) {
    platform::WriteResult result = writeRaw(platform::Stream::Output, bytes, count);
    if (result.accepted != count) {
        writeRestOfRecord(bytes, count, result);
    }
}

} // namespace

ConsoleConnection::ConsoleConnection(bool inputIsDevice) : inputIsDevice_(inputIsDevice) {}

// Nothing is left to take, and a record goes in from the start: what one use
// left in the buffer is of no use to the other.
void ConsoleConnection::empty() {
    position_ = 0;
    last_ = -1;
}

// Reads the next block into the buffer, from its start. The block's rules
// look at it as it was read, n bytes long.
void ConsoleConnection::fillInputRecord() {
    char* block = buffer_.data();
    int32_t n = platform::readInput(block, bufferSize);
    position_ = 0;
    last_ = n - 1;
    if (n == 0) {
        raiseRunTimeError(errors::endOfInput, currentStatementKind());
    }
    if (n < 0) {
        raiseRunTimeError(errors::readFailed, currentStatementKind());
    }
    // Input that stops without a line end still ends its last line.
    if (n < bufferSize && block[n - 1] != lineFeed) {
        block[n] = lineFeed;
        last_ = n;
    }
    if (n == bufferSize && block[bufferSize - 1] != lineFeed && inputIsDevice_) {
        raiseRunTimeError(errors::lineTooLong, currentStatementKind());
    }
    // A console line whose last character is Ctrl-Z ends the input.
    if (n > 2 && block[n - 3] == endOfFileMark) {
        raiseRunTimeError(errors::endOfInput, currentStatementKind());
    }
}

char ConsoleConnection::takeByte() {
    if (position_ > last_) {
        fillInputRecord();
    }
    return buffer_[position_++];
}

void ConsoleConnection::stepBack() { --position_; }

std::string_view ConsoleConnection::blockAhead() {
    if (position_ > last_) {
        fillInputRecord();
    }
    return {buffer_.data() + position_, static_cast<std::size_t>(last_ - position_ + 1)};
}

void ConsoleConnection::advance(int32_t count) {
    assert(count >= 0 && position_ + count <= last_ + 1 && "within the block ahead");
    position_ += count;
}

void ConsoleConnection::endInputRecord() {
    if (!inputIsDevice_) {
        while (takeByte() != lineFeed) {
        }
    } else {
        // With nothing read yet, the statement still waits for its line.
        if (position_ == 0 && last_ < 0) {
            fillInputRecord();
        }
        empty();
    }
    lineOpen_ = false;
}

void ConsoleConnection::startRecord() { empty(); }

void ConsoleConnection::place(const char* bytes, int32_t count) {
    assert(count >= 0 && position_ + count <= bufferSize && "a record fits the buffer");
    if (count > 0) {
        std::memcpy(buffer_.data() + position_, bytes, count);
    }
    position_ += count;
}

void ConsoleConnection::writeRecord() { writeRecordLine(buffer_.data() + 1, position_ - 1); }

void ConsoleConnection::writeRecordLine(const char* characters, int32_t count) {
    endOpenLine();
    writeRecordCharacters(characters, count);
    lineOpen_ = true;
    empty();
}

void ConsoleConnection::endOpenLine() const {
    if (lineOpen_) {
        writeRaw(platform::Stream::Output, "\r\n", 2);
    }
}

bool ConsoleConnection::lineIsOpen() const { return lineOpen_; }

} // namespace console
