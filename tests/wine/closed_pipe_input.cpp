// A launcher for the closed-pipe tests: it starts a program with standard
// input on a pipe made with CreatePipe, writes the bytes of a file into the
// pipe, closes its writing end, and ends with the program's exit code. Once
// the program has taken the bytes, its ReadFile of the pipe fails with
// ERROR_BROKEN_PIPE.
//   closed_pipe_input FILE PROGRAM [ARGUMENT...]
// Standard output and standard error are the launcher's own. Exit code 2
// when the pipe cannot be made or the program not started, 77 when a
// ReadFile of a pipe whose writer has closed does not fail with
// ERROR_BROKEN_PIPE on this system (the launcher tries one first, on a pipe
// of its own, and says on standard error what the read gave).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int cannotRun = 2;
constexpr int readDoesNotBreak = 77;

// Whether a ReadFile of a pipe whose only writer has closed fails with
// ERROR_BROKEN_PIPE; otherwise what it gave is on standard error.
bool closedPipeBreaksTheRead() {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, nullptr, 0)) {
        return false;
    }
    CloseHandle(writer);
    char byte = 0;
    DWORD got = 0;
    const BOOL read = ReadFile(reader, &byte, 1, &got, nullptr);
    const DWORD error = read ? ERROR_SUCCESS : GetLastError();
    CloseHandle(reader);
    if (!read && error == ERROR_BROKEN_PIPE) {
        return true;
    }
    std::fprintf(stderr,
                 "ReadFile of a pipe whose writer has closed gave %s, %lu bytes, error %lu\n",
                 read ? "TRUE" : "FALSE", static_cast<unsigned long>(got),
                 static_cast<unsigned long>(error));
    return false;
}

bool readWholeFile(const char* path, std::string& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char block[4096];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, block, sizeof block, &got, nullptr) != 0) && got > 0) {
        bytes.append(block, got);
    }
    CloseHandle(file);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return cannotRun;
    }
    std::string bytes;
    if (!readWholeFile(argv[1], bytes)) {
        return cannotRun;
    }
    if (!closedPipeBreaksTheRead()) {
        return readDoesNotBreak;
    }

    // Only the reading end is inherited: with a copy of the writing end the
    // program would hold the pipe open itself.
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, nullptr, 0) ||
        !SetHandleInformation(reader, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        return cannotRun;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = reader;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The program, and what it is given to run (a script, for Node.js).
    std::string commandLine = std::string("\"") + argv[2] + "\"";
    for (int argument = 3; argument < argc; ++argument) {
        commandLine += std::string(" \"") + argv[argument] + "\"";
    }
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(argv[2], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return cannotRun;
    }
    CloseHandle(reader);
    DWORD written = 0;
    if (!bytes.empty()) {
        WriteFile(writer, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    CloseHandle(writer);

    DWORD status = cannotRun;
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}
