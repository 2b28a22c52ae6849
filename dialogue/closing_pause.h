// The closing pause: a message, one reply line, and the reply run as a
// command when it holds one.
#pragma once

#include <cstdint>

namespace dialogue {

// Ends the open result line, writes the message with its line end, waits for
// the reply and runs it through the command interpreter if it is at least
// two characters long once its trailing blanks and tabs are gone. A reply
// line longer than 128 bytes runs nothing, nor does one that holds a zero
// byte.
void closingPause(const char* message, int32_t length);

} // namespace dialogue
