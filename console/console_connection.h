// One console connection: its 132-byte buffer and its open line.
//
// The buffer holds the block of standard input read last, or the output
// record being composed; at an interactive console one connection does both
// in turn. Its operations keep the rules of both uses and make the turn
// between them: a record is composed from the buffer's start, letting go of
// whatever input it held, and a record's line once written leaves the buffer
// empty, so that a read after it brings a new block. Nothing outside this
// class sees the buffer's cursor or its end, or opens or closes the line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

constexpr int32_t bufferSize = 132;

class ConsoleConnection {
  public:
    // A connection whose input, if it reads any, is a character device (a
    // console) or not: a console hands over typed lines, a file or a pipe
    // blocks of its stream. By default it is not.
    ConsoleConnection() = default;
    explicit ConsoleConnection(bool inputIsDevice);

    // --- Reading: blocks of standard input ---

    // The next byte of input. When none is left, the next block is read
    // into the buffer first: the end of input raises 6501, a failed read
    // 6500, and a console line that does not fit the block 6407.
    char takeByte();

    // Puts the byte taken last back.
    void stepBack();

    // The bytes from the next one to the block's end, never none: a new
    // block is read first when the buffer is used up. A reader that takes
    // some of them says how many with advance.
    std::string_view blockAhead();
    void advance(int32_t count);

    // Ends the line the input stands in: redirected input is skipped up to
    // and including the next LF; at a console the rest of the typed line is
    // dropped, after waiting for a line if none has come. The line is then
    // no longer open.
    void endInputRecord();

    // --- Writing: records on standard output ---

    // Starts composing a record at the buffer's start.
    void startRecord();

    // Adds the bytes to the record being composed.
    void place(const char* bytes, int32_t count);

    // Writes the record composed, whose byte 0 is its carriage-control
    // blank: that byte stands for the line end and is not written.
    void writeRecord();

    // A record's line: the line end that the open line is still owed, then
    // the record's characters, and the new line stays open. A request that
    // fails for lack of space or a denied access raises 6422 or 6421; after
    // any other failure the characters are lost and the line opens as if
    // they had been written.
    void writeRecordLine(const char* characters, int32_t count);

    // --- The open line ---

    // Ends the open line with CR LF, written at once; the line stays marked
    // open, since only a READ that ends its input line closes it.
    void endOpenLine() const;

    // Whether a record's line is on standard output and not yet ended.
    [[nodiscard]] bool lineIsOpen() const;

  private:
    void fillInputRecord();
    void empty();

    std::array<char, bufferSize> buffer_{};
    int32_t position_ = 0; // the next byte to take, or where the record's next byte goes
    int32_t last_ = -1;    // the last byte to take; -1 when there is none
    bool lineOpen_ = false;
    bool inputIsDevice_ = false; // what it reads is a console, which hands over typed lines
};

} // namespace console
