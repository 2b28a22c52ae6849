// Blocks of standard input in the input connection's buffer, and the end of
// an input line.
#pragma once

#include <cstdint>

namespace console {

// One raw read request of at most capacity bytes: the bytes read, 0 at the
// end of input, -1 for a failed read.
int32_t readStandardInput(char* area, int32_t capacity);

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

// Drops the rest of a console line that the last read cut short, so that the
// pause's command and the program's parent do not read it. False when the
// input stopped before that line's end.
bool discardRestOfInputLine();

} // namespace console
