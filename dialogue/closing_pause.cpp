#include "dialogue/closing_pause.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/input_record.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

#include <cstring>

namespace dialogue {

namespace {

bool isBlankOrTab(char b) { return b == ' ' || b == '\t'; }

// At a console one request gives the typed line with its CR LF. A line that
// does not fit the request (its first bytes came, or a line of one
// character less than the request, which comes with its CR alone) is no
// reply: a cut command could do something other than what was typed. Its
// rest is dropped here, before anything runs, so that neither a command nor
// the program's parent reads it as input of its own. A longer line that
// never ended (the terminal hung up first) is no reply either: the user did
// not send it.
int32_t readReplyFromConsole(char* area, int32_t capacity) {
    int32_t count = console::readStandardInput(area, capacity);
    if (!console::discardRestOfInputLine()) {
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
    int32_t length = 0;
    bool tooLong = false;
    for (;;) {
        char b = console::takeInputByte();
        if (b == '\r') {
            console::takeInputByte(); // normally the LF of the pair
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
    if (platform::isCharacterDevice(platform::Stream::Input)) {
        return readReplyFromConsole(area, capacity);
    }
    return readReplyFromBuffer(area, capacity);
}

int32_t runCommand(const char* text, int32_t length) {
    return platform::runCommandInterpreter(text, length);
}

void closingPause(const char* message, int32_t length) {
    if (console::outputConnection().lineOpen) {
        console::writeRaw(platform::Stream::Output, "\r\n", 2);
    }

    auto* copy = static_cast<char*>(platform::allocate(static_cast<std::size_t>(length) + 3));
    if (copy == nullptr) {
        console::raiseRunTimeError(console::errors::noMemory, console::StatementKind::None);
    }
    std::memcpy(copy, message, length);
    copy[length] = '\r';
    copy[length + 1] = '\n';
    copy[length + 2] = 0;
    console::writeRaw(platform::Stream::Output, copy, static_cast<int32_t>(std::strlen(copy)));
    platform::release(copy);

    char reply[replyCapacity];
    int32_t n = readReplyLine(reply, replyCapacity);
    while (n > 0 && isBlankOrTab(reply[n - 1])) {
        --n;
    }
    // A command takes at least two characters; one alone counts as Enter.
    // The interpreter takes its text up to a zero byte, so a reply that
    // holds one would run only its first part: it runs nothing.
    if (n >= 2 && std::memchr(reply, 0, static_cast<std::size_t>(n)) == nullptr) {
        runCommand(reply, n);
    }
}

} // namespace dialogue
