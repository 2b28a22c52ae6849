// The raw write: one request for the bytes, or none for no bytes.
#include "console/raw_write.h"

namespace console {

platform::WriteResult writeRaw(platform::Stream stream, const char* bytes, int32_t count) {
    if (count <= 0) {
        return {0, platform::WriteFailure::None};
    }
    platform::WriteResult result = platform::writeStream(stream, bytes, count);
    if (result.accepted == 0) {
        return {-1, platform::WriteFailure::NoSpace};
    }
    return result;
}

} // namespace console
