// The typed line at a terminal, as the web backend's streams read it.
#pragma once

#include <cstdint>

namespace platform::web {

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

// What platform::discardRestOfInputLine does for the terminal: the rest of
// a line that the last request cut is read and dropped, up to its end.
bool discardRestOfTypedLine();

} // namespace platform::web
