// The platform layer on 32-bit Windows consoles.
//
// Only the Win32 calls themselves are used: no C stream or low-level I/O of
// the C library, so nothing translates line ends and nothing buffers.
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

HANDLE handleOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Error:
        return GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

bool isAbsent(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

WriteFailure writeFailureOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL: // 112
        return WriteFailure::NoSpace;
    case ERROR_ACCESS_DENIED: // 5
        return WriteFailure::AccessDenied;
    case ERROR_LOCK_VIOLATION: // 33
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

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

// The value of the variable in the captured block, the name compared
// without regard to case. Entries whose name starts with '=' (the current
// directory of each drive) keep that '=' as part of the name.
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

bool isExistingFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The fallback interpreter's name, looked for in the current directory and
// then in the directories of PATH, in order. Empty when it is nowhere.
std::string findFallback(const std::string& name) {
    if (isExistingFile(name)) {
        return name;
    }
    const char* path = environmentValue("PATH");
    if (path == nullptr) {
        return {};
    }
    std::string_view directories = path;
    while (!directories.empty()) {
        std::size_t end = directories.find(';');
        std::string directory(directories.substr(0, end));
        directories =
            end == std::string_view::npos ? std::string_view{} : directories.substr(end + 1);
        if (directory.size() >= 2 && directory.front() == '"' && directory.back() == '"') {
            directory = directory.substr(1, directory.size() - 2);
        }
        if (directory.empty()) {
            continue;
        }
        if (directory.back() != '\\' && directory.back() != '/') {
            directory += '\\';
        }
        std::string candidate = directory + name;
        if (isExistingFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// A start that failed because the file is not there or may not be opened:
// only then does the pause turn from COMSPEC to the fallback.
bool isNotFoundOrDenied(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_PATHNAME || error == ERROR_INVALID_DRIVE;
}

struct Started {
    bool ok;
    DWORD error;
    HANDLE process;
};

// Starts the file with the command line on the program's own console, with
// its environment, its current directory and its inheritable handles.
Started startInterpreter(const std::string& file, std::string commandText) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // The command line buffer may be written to by the call: it is our copy.
    if (!CreateProcessA(file.c_str(), commandText.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started)) {
        return {false, GetLastError(), nullptr};
    }
    CloseHandle(started.hThread);
    return {true, NO_ERROR, started.hProcess};
}

} // namespace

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

bool isCharacterDevice(Stream stream) {
    HANDLE handle = handleOf(stream);
    if (isAbsent(handle)) {
        return true;
    }
    SetLastError(NO_ERROR);
    DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return true; // the type cannot be told
    }
    return type == FILE_TYPE_CHAR;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    DWORD written = 0;
    if (!WriteFile(handleOf(stream), bytes, static_cast<DWORD>(count), &written, nullptr)) {
        return {-1, writeFailureOf(GetLastError())};
    }
    return {static_cast<int32_t>(written), WriteFailure::None};
}

int32_t readInput(char* area, int32_t capacity) {
    DWORD got = 0;
    if (!ReadFile(handleOf(Stream::Input), area, static_cast<DWORD>(capacity), &got, nullptr)) {
        // The writer of a pipe has closed its end: that is the end of input.
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return static_cast<int32_t>(got);
}

int32_t runCommandInterpreter(const char* text, int32_t length) {
    std::string command(text, static_cast<std::size_t>(length));
    Started started{false, ERROR_FILE_NOT_FOUND, nullptr};

    // A COMSPEC that names a directory names no file: it is passed over like
    // a missing one.
    const char* comspec = environmentValue("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && !isDirectory(comspec)) {
        started = startInterpreter(comspec, std::string(comspec) + " /c " + command);
        if (!started.ok && !isNotFoundOrDenied(started.error)) {
            return -1; // the file is there but cannot be started: no fallback
        }
    }
    if (!started.ok) {
        // Bit 31 of the version is set outside the NT family.
        const bool ntFamily = (GetVersion() & 0x80000000u) == 0;
        const std::string name = ntFamily ? "cmd.exe" : "command.com";
        std::string file = findFallback(name);
        if (file.empty()) {
            return -1;
        }
        started = startInterpreter(file, name + " /c " + command);
        if (!started.ok) {
            return -1;
        }
    }

    DWORD status = 0;
    bool waited = WaitForSingleObject(started.process, INFINITE) == WAIT_OBJECT_0 &&
                  GetExitCodeProcess(started.process, &status);
    CloseHandle(started.process);
    return waited ? static_cast<int32_t>(status) : -1;
}

void* allocate(std::size_t size) { return std::malloc(size); }

void release(void* block) { std::free(block); }

void exitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

} // namespace platform
