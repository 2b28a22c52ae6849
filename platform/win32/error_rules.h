// What the Windows backend makes of an error number that a call gave: each
// decision a function of the number alone, with no call to the system, so
// that it builds and is tested on any host. The backend makes the calls and
// asks these what the failure means for the program.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace platform::win32 {

// The reason a failed WriteFile gives for the error number it left.
WriteFailure writeFailureOf(std::uint32_t error);

// Whether a ReadFile of standard input that failed with the error met the
// end of the input (a pipe whose writer has gone) rather than failed.
bool isEndOfInput(std::uint32_t error);

// Whether a COMSPEC whose start failed with the error is passed over for the
// system's own interpreter: only when its file is not there or may not be
// opened. A file that is there and cannot be started has no fallback.
bool fallsBackFromComspec(std::uint32_t error);

} // namespace platform::win32
