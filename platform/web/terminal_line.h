// The host's terminal under the typed line, as the web backend's streams
// read it: a POSIX system's terminal or a page's is read as the common
// typed line (platform/common/typed_line.h), over this backend's requests
// in terminal_line.cpp; a Windows console hands over its lines in a
// console's shape already, and is read here.
#pragma once

#include <cstdint>

namespace platform::web {

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

// What platform::discardRestOfInputLine does for the terminal: the rest of
// a line that the last request cut is read and dropped, up to its end.
bool discardRestOfTerminalLine();

} // namespace platform::web
