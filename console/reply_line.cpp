// The reply line: one request at a console, the input buffer otherwise.
#include "console/reply_line.h"

#include "console/connections.h"
#include "platform/platform.h"

namespace console {

namespace {

// At a console one request gives the typed line with its CR LF. A line that
// does not fit the request (its first bytes came, or a line of one
// character less than the request, which comes with its CR alone) is no
// reply: a cut command could do something other than what was typed. Its
// rest is dropped here, before anything runs, so that neither a command nor
// the program's parent reads it as input of its own. A longer line that
// never ended (the terminal hung up first) is no reply either: the user did
// not send it.
int32_t readReplyFromConsole(char* area, int32_t capacity) {
    int32_t count = platform::readInput(area, capacity);
    if (!platform::discardRestOfInputLine()) {
        return 0;
    }
    if (count == capacity && area[capacity - 1] != '\n') {
        return 0;
    }
    return count >= 2 ? count - 2 : 0;
}

// From a file or a pipe the reply comes through the input buffer, after what
// the last READ left there. A line longer than the capacity is read to its
// end and is no reply.
int32_t readReplyFromBuffer(char* area, int32_t capacity) {
    ConsoleConnection& input = inputConnection();
    int32_t length = 0;
    bool tooLong = false;
    for (;;) {
        char b = input.takeByte();
        if (b == '\r') {
            input.takeByte(); // normally the LF of the pair
            break;
        }
        if (b == '\n') {
            break;
        }
        if (length < capacity) {
            area[length++] = b;
        } else {
            tooLong = true;
        }
    }
    return tooLong ? 0 : length;
}

} // namespace

int32_t readReplyLine(char* area, int32_t capacity) {
    if (inputIsCharacterDevice()) {
        return readReplyFromConsole(area, capacity);
    }
    return readReplyFromBuffer(area, capacity);
}

} // namespace console
