// The process on POSIX systems: its settings at start-up, its command line
// and environment, and its end.
#include "platform/platform.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {

char** startArguments = nullptr;
int startArgumentCount = 0;

const char* argumentEntry(int32_t index) { return startArguments[index]; }
const char* environmentEntry(int32_t index) { return environ[index]; }

} // namespace

void prepareProcess() {
    // A reader that has gone then shows as EPIPE on the write, and the
    // dialogue goes on; a write beyond the file-size limit fails with EFBIG,
    // which is reported for lack of space, instead of ending the process.
    // These set the dispositions; no handler is installed.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool obtainCommandLine(int argc, char** argv, StringList& list) {
    if (argv == nullptr || argc < 0) {
        return false;
    }
    startArguments = argv;
    startArgumentCount = argc;
    list = {startArgumentCount, argumentEntry};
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

void exitProcess(int code) { std::exit(code); }

} // namespace platform
