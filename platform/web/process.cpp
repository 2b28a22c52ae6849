// The process in WebAssembly: its command line and environment as the
// run-time built them, and its end, which the host carries out.
#include "platform/platform.h"
#include "platform/web/host.h"

#include <cstdint>
#include <unistd.h>

namespace platform {

namespace {

char** startArguments = nullptr;

const char* argumentEntry(int32_t index) { return startArguments[index]; }
const char* environmentEntry(int32_t index) { return environ[index]; }

} // namespace

// A host has no signal to set: a reader that has gone shows as a failed
// write in any case.
void prepareProcess() {}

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

void exitProcess(int code) { tarih_host_exit(code); }

} // namespace platform
