// The command line and the environment as the C run-time hands them over:
// the arguments of the language's entry point, and environ. Part of no
// backend: the backends whose run-time gives both so (POSIX, WebAssembly)
// build it; the Windows backend takes them from the system itself.
#include "platform/platform.h"

#include <cstdint>
#include <unistd.h>

namespace platform {

namespace {

char** startArguments = nullptr;

const char* argumentEntry(int32_t index) { return startArguments[index]; }
const char* environmentEntry(int32_t index) { return environ[index]; }

} // namespace

bool obtainCommandLine(int argc, char** argv, StringList& list) {
    if (argv == nullptr || argc < 0) {
        return false;
    }
    startArguments = argv;
    list = {argc, argumentEntry};
    return true;
}

bool obtainEnvironment(StringList& list) {
    if (environ == nullptr) {
        return false;
    }
    int32_t count = 0;
    while (environ[count] != nullptr) {
        ++count;
    }
    list = {count, environmentEntry};
    return true;
}

} // namespace platform
