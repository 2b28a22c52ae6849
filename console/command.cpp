// The command: the text handed whole to the platform's interpreter.
#include "console/command.h"

#include "platform/platform.h"

#include <cstddef>
#include <cstring>

namespace console {

// The interpreter takes its text up to a zero byte, so a text that holds one
// would run only its first part.
void runCommand(const char* text, int32_t length) {
    if (std::memchr(text, 0, static_cast<std::size_t>(length)) != nullptr) {
        return;
    }
    platform::runCommandInterpreter(text, length);
}

} // namespace console
