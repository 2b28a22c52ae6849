// The message line: the line end owed, then the message's copy in one request.
#include "console/message_line.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

#include <cstring>

namespace console {

void writeMessageLine(const char* message, int32_t length) {
    outputConnection().endOpenLine();
    // The copy ends in a zero byte, and what goes out is the copy up to it.
    auto* copy = static_cast<char*>(platform::allocate(static_cast<std::size_t>(length) + 3));
    if (copy == nullptr) {
        raiseRunTimeError(errors::noMemory, StatementKind::None);
    }
    std::memcpy(copy, message, length);
    copy[length] = '\r';
    copy[length + 1] = '\n';
    copy[length + 2] = 0;
    writeRaw(platform::Stream::Output, copy, static_cast<int32_t>(std::strlen(copy)));
    platform::release(copy);
}

} // namespace console
