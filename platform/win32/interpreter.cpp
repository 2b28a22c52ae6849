// The closing pause's command on Windows: the interpreter that COMSPEC
// names, or the system's own by its bare name, started with the command
// line on the program's console and waited for.
#include "platform/platform.h"
#include "platform/win32/environment_block.h"
#include "platform/win32/error_rules.h"

#include <cstdint>
#include <string>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

bool isExistingFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file of that name in the directory, when it is there.
std::string fileIn(std::string directory, const std::string& name) {
    if (directory.empty()) {
        return {};
    }
    if (directory.back() != '\\' && directory.back() != '/') {
        directory += '\\';
    }
    std::string candidate = directory + name;
    return isExistingFile(candidate) ? candidate : std::string{};
}

std::string systemDirectory() {
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory) {
        return {};
    }
    return {directory, length};
}

// The fallback interpreter's name, looked for in the directories of PATH, in
// order, and then in the system directory. Not in the current directory:
// a file of that name that someone left where the program is started must
// not be run in the system's place. Empty when it is nowhere.
std::string findFallback(const std::string& name) {
    const char* path = win32::environmentValue("PATH");
    std::string_view directories = path != nullptr ? path : "";
    while (!directories.empty()) {
        std::size_t end = directories.find(';');
        std::string directory(directories.substr(0, end));
        directories =
            end == std::string_view::npos ? std::string_view{} : directories.substr(end + 1);
        if (directory.size() >= 2 && directory.front() == '"' && directory.back() == '"') {
            directory = directory.substr(1, directory.size() - 2);
        }
        std::string file = fileIn(directory, name);
        if (!file.empty()) {
            return file;
        }
    }
    return fileIn(systemDirectory(), name);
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

int32_t runCommandInterpreter(const char* text, int32_t length) {
    std::string command(text, static_cast<std::size_t>(length));
    Started started{false, ERROR_FILE_NOT_FOUND, nullptr};

    // A COMSPEC that names a directory names no file: it is passed over like
    // a missing one.
    const char* comspec = win32::environmentValue("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && !isDirectory(comspec)) {
        started = startInterpreter(comspec, std::string(comspec) + " /c " + command);
        if (!started.ok && !win32::fallsBackFromComspec(started.error)) {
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

} // namespace platform
