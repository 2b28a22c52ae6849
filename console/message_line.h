// A message written as one line of its own, outside the output statement.
#pragma once

#include <cstdint>

namespace console {

// Ends the console output's open line, then writes the message and CR LF in
// one request from a copy of them, with no carriage-control blank. The line
// stays marked open, and a failed write is let go. No memory for the copy
// raises 6700.
void writeMessageLine(const char* message, int32_t length);

} // namespace console
