// The terminal under the typed line, as the POSIX backend's streams ask for
// it; the typed line's own requests are platform/common/typed_line.h, over
// this backend's requests in terminal_line.cpp.
#pragma once

namespace platform::posix {

// Whether standard input is a terminal; it also takes note of how the
// terminal is set. Asked once, at the first read.
bool isTerminalInput();

} // namespace platform::posix
