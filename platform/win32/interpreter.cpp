// The closing pause's command on Windows: the interpreter that COMSPEC
// names, or the system's own by its bare name, started with the command
// line on the program's console and waited for.
#include "platform/platform.h"
#include "platform/win32/environment_block.h"
#include "platform/win32/error_rules.h"

#include <cstdint>
#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

bool isExistingFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isDirectory(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A file's path, as long as the system's file calls take one.
using PathArea = char[MAX_PATH];

// The file of that name in the directory (length bytes at directory), when
// it is there: its path is then in the area. A directory whose path and
// name do not fit a path holds no file that could be opened.
bool fileIn(const char* directory, std::size_t length, const char* name, PathArea& area) {
    if (length == 0) {
        return false;
    }
    const bool separated = directory[length - 1] == '\\' || directory[length - 1] == '/';
    const std::size_t nameLength = std::strlen(name);
    if (length + (separated ? 0 : 1) + nameLength + 1 > sizeof area) {
        return false;
    }
    std::memcpy(area, directory, length);
    if (!separated) {
        area[length++] = '\\';
    }
    std::memcpy(area + length, name, nameLength + 1);
    return isExistingFile(area);
}

bool fileInSystemDirectory(const char* name, PathArea& area) {
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory) {
        return false;
    }
    return fileIn(directory, length, name, area);
}

// The fallback interpreter's name, looked for in the directories of PATH, in
// order, and then in the system directory: its path then in the area. Not
// in the current directory: a file of that name that someone left where the
// program is started must not be run in the system's place.
bool findFallback(const char* name, PathArea& area) {
    const char* path = win32::environmentValue("PATH");
    for (const char* start = path; start != nullptr && *start != 0;) {
        const char* end = std::strchr(start, ';');
        std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        const char* directory = start;
        if (length >= 2 && directory[0] == '"' && directory[length - 1] == '"') {
            ++directory;
            length -= 2;
        }
        if (fileIn(directory, length, name, area)) {
            return true;
        }
        start = end != nullptr ? end + 1 : nullptr;
    }
    return fileInSystemDirectory(name, area);
}

struct Started {
    bool ok;
    DWORD error;
    HANDLE process;
};

// Starts the file with the command line "<name> /c <text>" on the program's
// own console, with its environment, its current directory and its
// inheritable handles.
Started startInterpreter(const char* file, const char* name, const char* text, int32_t length) {
    constexpr char option[] = " /c ";
    const std::size_t nameLength = std::strlen(name);
    const std::size_t size =
        nameLength + (sizeof option - 1) + static_cast<std::size_t>(length) + 1;
    // The command line may be written to by the call: it is our own copy.
    auto* commandLine = static_cast<char*>(allocate(size));
    if (commandLine == nullptr) {
        return {false, ERROR_NOT_ENOUGH_MEMORY, nullptr};
    }
    std::memcpy(commandLine, name, nameLength);
    std::memcpy(commandLine + nameLength, option, sizeof option - 1);
    std::memcpy(commandLine + nameLength + sizeof option - 1, text,
                static_cast<std::size_t>(length));
    commandLine[size - 1] = 0;

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    BOOL ok = CreateProcessA(file, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &started);
    DWORD error = ok ? NO_ERROR : GetLastError();
    release(commandLine);
    if (!ok) {
        return {false, error, nullptr};
    }
    CloseHandle(started.hThread);
    return {true, NO_ERROR, started.hProcess};
}

// While the command runs, Ctrl-C and Ctrl-Break are meant for it alone: the
// console sends them to every process on it, and this handler tells the
// system that the program has dealt with them, so that it waits on for the
// command. The command starts with the system's default handling. The
// handler stays after the command: the console hands a key to each process
// on a thread of its own, so the program may get its share of the key that
// ended the command only after the command has ended, and the default
// handling would then end the program before the last line end of its run,
// which follows the pause at once.
BOOL WINAPI leaveKeyToCommand(DWORD /*event*/) { return TRUE; }

Started startWithFallback(const char* text, int32_t length) {
    // A COMSPEC that names a directory names no file: it is passed over like
    // a missing one.
    const char* comspec = win32::environmentValue("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && !isDirectory(comspec)) {
        Started started = startInterpreter(comspec, comspec, text, length);
        if (started.ok || !win32::fallsBackFromComspec(started.error)) {
            return started; // started, or there but not to be started: no fallback
        }
    }
    // Bit 31 of the version is set outside the NT family.
    const bool ntFamily = (GetVersion() & 0x80000000u) == 0;
    const char* name = ntFamily ? "cmd.exe" : "command.com";
    PathArea file;
    if (!findFallback(name, file)) {
        return {false, ERROR_FILE_NOT_FOUND, nullptr};
    }
    return startInterpreter(file, name, text, length);
}

} // namespace

int32_t runCommandInterpreter(const char* text, int32_t length) {
    SetConsoleCtrlHandler(leaveKeyToCommand, TRUE);
    Started started = startWithFallback(text, length);
    DWORD status = 0;
    bool waited = started.ok && WaitForSingleObject(started.process, INFINITE) == WAIT_OBJECT_0 &&
                  GetExitCodeProcess(started.process, &status);
    if (started.ok) {
        CloseHandle(started.process);
    }
    return waited ? static_cast<int32_t>(status) : -1;
}

} // namespace platform
