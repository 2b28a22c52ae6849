// A stand-in command interpreter for the closing pause's tests: it writes the
// command line it was started with to the file that RECORD_COMMAND_LINE_TO
// names (exactly, with no line end), says "recorded" on its standard output,
// which it shares with the program, and ends with exit status 3.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

int main() {
    char target[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("RECORD_COMMAND_LINE_TO", target, sizeof(target));
    if (length == 0 || length >= sizeof(target)) {
        return 2;
    }
    HANDLE file = CreateFileA(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 2;
    }
    const char* line = GetCommandLineA();
    DWORD written = 0;
    BOOL ok = WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(file);
    if (!ok) {
        return 2;
    }
    const char said[] = "recorded\r\n";
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), said, sizeof(said) - 1, &written, nullptr);
    return 3;
}
