// The closing pause: its message, the reply, and the command the reply holds.
#include "dialogue/closing_pause.h"

#include "console/command.h"
#include "console/message_line.h"
#include "console/reply_line.h"

namespace dialogue {

namespace {

constexpr int32_t replyCapacity = 128;

bool isBlankOrTab(char b) { return b == ' ' || b == '\t'; }

} // namespace

void closingPause(const char* message, int32_t length) {
    console::writeMessageLine(message, length);

    char reply[replyCapacity];
    int32_t n = console::readReplyLine(reply, replyCapacity);
    while (n > 0 && isBlankOrTab(reply[n - 1])) {
        --n;
    }
    // A command takes at least two characters; one alone counts as Enter.
    if (n >= 2) {
        console::runCommand(reply, n);
    }
}

} // namespace dialogue
