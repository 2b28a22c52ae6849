// The closing pause's command: the host runs it, when it has an interpreter
// (under Node.js), and a page has none.
#include "platform/platform.h"
#include "platform/web/host.h"

#include <cstdint>

namespace platform {

int32_t runCommandInterpreter(const char* text, int32_t length) {
    return tarih_host_run_command(text, length);
}

} // namespace platform
