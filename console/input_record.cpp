// Blocks of input in the input connection's buffer: reading the next one,
// taking its bytes one at a time, and ending the input line.
#include "console/input_record.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

namespace console {

namespace {

constexpr char lineFeed = '\n';
constexpr char endOfFileMark = '\x1a'; // Ctrl-Z

} // namespace

char fillInputRecord() {
    ConsoleConnection& connection = inputConnection();
    char* block = connection.buffer.data();
    int32_t n = platform::readInput(block, bufferSize);
    connection.position = 0;
    connection.last = n - 1;
    if (n == 0) {
        raiseRunTimeError(errors::endOfInput, currentStatementKind());
    }
    if (n < 0) {
        raiseRunTimeError(errors::readFailed, currentStatementKind());
    }
    // Input that stops without a line end still ends its last line.
    if (n < bufferSize && block[n - 1] != lineFeed) {
        block[n] = lineFeed;
        connection.last = n;
    }
    if (n == bufferSize && block[bufferSize - 1] != lineFeed && inputIsCharacterDevice()) {
        raiseRunTimeError(errors::lineTooLong, currentStatementKind());
    }
    // A console line whose last character is Ctrl-Z ends the input.
    if (n > 2 && block[n - 3] == endOfFileMark) {
        raiseRunTimeError(errors::endOfInput, currentStatementKind());
    }
    connection.position = 1;
    return block[0];
}

char takeInputByte() {
    ConsoleConnection& connection = inputConnection();
    if (connection.position > connection.last) {
        return fillInputRecord();
    }
    return connection.buffer[connection.position++];
}

void stepBackInput() { --inputConnection().position; }

void endInputRecord() {
    ConsoleConnection& connection = inputConnection();
    if (!inputIsCharacterDevice()) {
        while (takeInputByte() != lineFeed) {
        }
    } else {
        // With nothing read yet, the statement still waits for its line.
        if (connection.position == 0 && connection.last < 0) {
            fillInputRecord();
        }
        connection.last = -1;
        connection.position = 0;
    }
    connection.lineOpen = false;
}

} // namespace console
