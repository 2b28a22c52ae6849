// The typed line at a terminal, as the POSIX backend's streams ask for it:
// read, and the rest of a line that a read cut short dropped.
#pragma once

#include <cstdint>

namespace platform::posix {

// Whether standard input is a terminal; it also takes note of how the
// terminal is set. Asked once, at the first read.
bool isTerminalInput();

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

// The rest of a typed line that the last read cut short, read and dropped,
// as platform::discardRestOfInputLine says: true when the line has ended,
// false when the input stopped first.
bool discardRestOfTerminalLine();

} // namespace platform::posix
