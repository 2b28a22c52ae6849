// Blocks of standard input in the input connection's buffer, and the end of
// an input line.
#pragma once

#include <cstdint>

namespace console {

// Reads the next block into the input connection's buffer and returns its
// first byte, with position at 1. Raises 6501 at the end of input, 6500 for a
// failed read and 6407 for a console line that does not fit.
char fillInputRecord();

// The next byte of input, reading a new block when the buffer is used up.
char takeInputByte();

// Puts the byte taken last back.
void stepBackInput();

// Ends the line the input stands in: redirected input is skipped up to and
// including the next LF; at a console the rest of the typed line is dropped.
// The input connection's line is then no longer open.
void endInputRecord();

} // namespace console
