// The typed line at a terminal, handed over request by request as a console
// hands it over: the logic is written once here, over the requests that
// each backend gives for its terminal. Part of no backend: the backends
// include it, nothing above them does.
#pragma once

#include <cstdint>

// What each backend gives the typed line below: its own terminal, chosen
// with the backend for the whole build.
namespace platform::backend {

// One request for the next bytes of the typed line, into an area as large
// as a terminal's line: the bytes read, as many as the terminal hands over
// in one request; 0 for the end-of-input key, or when the terminal gives
// nothing more (a hang-up); -1 for a failed request.
int32_t readTypedBytes(char* area, int32_t capacity);

// Whether the byte, the last of the bytes that a request gave, ends the
// typed line.
bool endsTypedLine(char byte);

// After a request of bytes that ended short of what the line was asked
// for and of the line's end: the backend may look again at how its
// terminal is set, since what its next request gives depends on that.
void noteShortTypedBytes();

// After a request that gave nothing in mid-line: whether the terminal
// stopped (a hang-up) rather than the end-of-input key ending the line.
bool typedInputStopped();

} // namespace platform::backend

namespace platform::common {

// One typed line as a console hands it over, as platform::readInput gives
// it at a terminal: ended by CR LF, or its first capacity bytes when it is
// longer.
int32_t readTypedLine(char* area, int32_t capacity);

// The rest of a typed line that the last request cut short, read and
// dropped, as platform::discardRestOfInputLine says: true when the line
// has ended, false when the input stopped first.
bool discardRestOfTypedLine();

} // namespace platform::common
