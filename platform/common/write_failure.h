// What a failed write means for the program, by the error number that the
// system gave it: the rule is written once here, over the values of this
// target's <errno.h>, and each backend gives the number and the one answer
// about its stream that the rule asks for. Part of no backend: the
// backends include it, nothing above them does.
#pragma once

#include "platform/platform.h"

// What each backend gives the rule below.
namespace platform::backend {

// Whether the stream's descriptor is open. Asked only after EBADF.
bool isOpenStream(Stream stream);

} // namespace platform::backend

namespace platform::common {

// The reason of a write on the stream that failed with the error, an errno
// value; one that no reason stands for is Other.
WriteFailure writeFailureOf(int error, Stream stream);

} // namespace platform::common
