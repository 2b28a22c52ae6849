// The closing pause: a message, one reply line, and the reply run as a
// command when it holds one.
#pragma once

#include <cstdint>

namespace dialogue {

constexpr int32_t replyCapacity = 128;

// Ends the open result line, writes the message with its line end, waits for
// the reply and runs it through the command interpreter if it is at least
// two characters long once its trailing blanks and tabs are gone and holds
// no zero byte.
void closingPause(const char* message, int32_t length);

// Reads the reply without its line end: its length, from 0 to the capacity.
// A line that does not fit the capacity is read and dropped whole, and gives
// 0: nothing of it runs.
int32_t readReplyLine(char* area, int32_t capacity);

// Runs the text through the system's command interpreter and waits for it:
// the interpreter's exit status, or -1 when none could be started.
int32_t runCommand(const char* text, int32_t length);

} // namespace dialogue
