// A launcher for the write-failure tests: it starts a program with a
// standard output that refuses every write, and ends with the program's
// exit code.
//   unwritable_output read-only FILE PROGRAM   FILE opened GENERIC_READ only:
//                                              WriteFile fails with error 5
//   unwritable_output locked FILE PROGRAM      FILE open for writing, but the
//                                              launcher holds a lock on all of
//                                              it: WriteFile fails with error 33
// Standard input and standard error are the launcher's own. Exit code 2
// when the program cannot be started, 77 when this system lets a write
// through a locked region (wine 8 does not enforce byte-range locks).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>
#include <string>

namespace {

HANDLE openInherited(const char* path, DWORD access) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A lock on every byte the file can ever have, held by this process through
// a handle of its own.
bool lockWholeFile(const char* path) {
    HANDLE holder =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (holder == INVALID_HANDLE_VALUE) {
        return false;
    }
    OVERLAPPED from{};
    return LockFileEx(holder, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &from) != 0;
}

// Whether the lock stops a write: the locking process itself may not write
// through a second handle. A byte that got through is taken back.
bool lockIsEnforced(const char* path) {
    HANDLE probe = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool refused =
        WriteFile(probe, "x", 1, &written, nullptr) == 0 && GetLastError() == ERROR_LOCK_VIOLATION;
    if (!refused) {
        SetFilePointer(probe, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(probe);
    }
    CloseHandle(probe);
    return refused;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const bool locked = std::strcmp(argv[1], "locked") == 0;
    if (!locked && std::strcmp(argv[1], "read-only") != 0) {
        return 2;
    }
    if (locked && !lockWholeFile(argv[2])) {
        return 2;
    }
    if (locked && !lockIsEnforced(argv[2])) {
        return 77;
    }
    HANDLE output = openInherited(argv[2], locked ? GENERIC_WRITE : GENERIC_READ);
    if (output == INVALID_HANDLE_VALUE) {
        return 2;
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = std::string("\"") + argv[3] + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(argv[3], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return 2;
    }
    DWORD status = 2;
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}
