#include "dialogue/closing_pause.h"

#include "console/connections.h"
#include "console/input_record.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

#include <cstring>

namespace dialogue {

namespace {

constexpr int32_t noMemory = 6700;

bool isBlankOrTab(char b) { return b == ' ' || b == '\t'; }

// At a console one request gives the typed line with its CR LF. Of a longer
// line only its first bytes count; the rest is dropped here, before the
// command runs, so that neither the command nor the program's parent reads
// it as input of its own. A longer line that never ended (the terminal hung
// up first) is no reply: the user did not send it.
int32_t readReplyFromConsole(char* area, int32_t capacity) {
    int32_t count = console::readStandardInput(area, capacity);
    if (!console::discardRestOfInputLine()) {
        return 0;
    }
    return count >= 2 ? count - 2 : 0;
}

// From a file or a pipe the reply comes through the input buffer, after what
// the last READ left there. Bytes beyond the capacity are dropped.
int32_t readReplyFromBuffer(char* area, int32_t capacity) {
    int32_t length = 0;
    for (;;) {
        char b = console::takeInputByte();
        if (b == '\r') {
            console::takeInputByte(); // normally the LF of the pair
            return length;
        }
        if (b == '\n') {
            return length;
        }
        if (length < capacity) {
            area[length++] = b;
        }
    }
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
        console::raiseRunTimeError(noMemory, console::StatementKind::None);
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
    if (n >= 2) {
        runCommand(reply, n);
    }
}

} // namespace dialogue
