// The one raw write of the console layer.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace console {

// One write request of the bytes to standard output or standard error, as
// they are: no translation and no buffering. Returns the bytes accepted, or
// -1 with the reason. A count of 0 makes no request; a request that accepts
// nothing is a failure for lack of space.
platform::WriteResult writeRaw(platform::Stream stream, const char* bytes, int32_t count);

} // namespace console
