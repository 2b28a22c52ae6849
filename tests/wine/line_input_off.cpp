// A launcher for the console tests: it starts a program on its own console
// with the console's line input (and so its echo) turned off, as a parent
// may leave it, and ends with the program's exit code. The console then
// hands over keys as they come, and Enter as a CR alone. Afterwards it turns
// the console back as it was and reads one more line, which it shows as
// "next: <line>": what the program left of what was typed.
//   line_input_off PROGRAM
// Exit code 2 when the console cannot be set or the program not started.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode) ||
        !SetConsoleMode(input, mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT))) {
        return 2;
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        SetConsoleMode(input, mode);
        return 2;
    }
    DWORD status = 2;
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
    SetConsoleMode(input, mode);

    char line[256];
    DWORD got = 0;
    if (!ReadFile(input, line, sizeof(line), &got, nullptr)) {
        got = 0;
    }
    while (got > 0 && (line[got - 1] == '\r' || line[got - 1] == '\n')) {
        --got;
    }
    std::string shown = "next: " + std::string(line, got) + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), static_cast<DWORD>(shown.size()),
              &written, nullptr);
    return static_cast<int>(status);
}
