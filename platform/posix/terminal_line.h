// The typed line at a terminal, as the POSIX backend's streams ask for it.
#pragma once

#include <cstdint>

namespace platform::posix {

// Whether standard input is a terminal; it also takes note of how the
// terminal is set. Asked once, at the first read.
bool isTerminalInput();

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

} // namespace platform::posix
