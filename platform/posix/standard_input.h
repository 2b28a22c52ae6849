// What the files of the POSIX backend share about reading standard input:
// the plain read request, and the reading of a typed line at a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform::posix {

// One read(2) of standard input, made again when a signal cut it short
// before any byte came.
ssize_t readOnce(char* area, std::size_t capacity);

// One typed line as a console hands it over: ended by CR LF, or its first
// capacity bytes when it is longer.
int32_t readTerminal(char* area, int32_t capacity);

} // namespace platform::posix
