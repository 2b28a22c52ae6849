// The process on 32-bit Windows: its command line and environment block as
// it received them, and its end.
#include "platform/platform.h"
#include "platform/win32/environment_block.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

// The command line and the environment block, as the process received them.
// Both stay untouched for the whole run; the closing pause reads COMSPEC and
// PATH from this block, not from whatever the environment is later.
const char* commandLine = nullptr;
const char* environmentBlock = nullptr;

const char* commandLineEntry(int32_t /*index*/) { return commandLine; }

// The block is a run of zero-ended strings closed by an empty one. Start-up
// asks for the entries in order, so the walk goes on from the last one asked.
int32_t cursorIndex = -1;
const char* cursorEntry = nullptr;

const char* environmentEntry(int32_t index) {
    if (cursorIndex < 0 || index < cursorIndex) {
        cursorIndex = 0;
        cursorEntry = environmentBlock;
    }
    while (cursorIndex < index) {
        cursorEntry += std::strlen(cursorEntry) + 1;
        ++cursorIndex;
    }
    return cursorEntry;
}

bool captureEnvironment() {
    if (environmentBlock == nullptr) {
        environmentBlock = GetEnvironmentStrings();
    }
    return environmentBlock != nullptr;
}

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace win32 {

// Entries whose name starts with '=' (the current directory of each drive)
// keep that '=' as part of the name.
const char* environmentValue(std::string_view name) {
    if (!captureEnvironment()) {
        return nullptr;
    }
    for (const char* entry = environmentBlock; *entry != 0; entry += std::strlen(entry) + 1) {
        const char* separator = std::strchr(entry + 1, '=');
        if (separator == nullptr) {
            continue;
        }
        std::string_view entryName(entry, static_cast<std::size_t>(separator - entry));
        if (sameNameIgnoringCase(entryName, name)) {
            return separator + 1;
        }
    }
    return nullptr;
}

} // namespace win32

void prepareProcess() {}

bool obtainCommandLine(int /*argc*/, char** /*argv*/, StringList& list) {
    // The whole command line is one string here; the arguments that the
    // language's entry point got were split from it by the C library.
    commandLine = GetCommandLineA();
    if (commandLine == nullptr) {
        return false;
    }
    list = {1, commandLineEntry};
    return true;
}

bool obtainEnvironment(StringList& list) {
    if (!captureEnvironment()) {
        return false;
    }
    int32_t count = 0;
    for (const char* entry = environmentBlock; *entry != 0; entry += std::strlen(entry) + 1) {
        ++count;
    }
    cursorIndex = -1;
    list = {count, environmentEntry};
    return true;
}

void exitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

} // namespace platform
