// A command for the console tests whose Ctrl-C reaches the program that ran
// it only after the command has ended. A console hands a key to each
// process on it on a thread of its own, so the program's share may come
// late; under wine it comes at once, with the command still running, so
// this makes it late: the command starts a copy of itself beside it and ends
// at once, and the copy raises Ctrl-C on the console for every process of
// the program's group, as the key would, once the command (cmd.exe) has
// ended and a moment more. It then makes a file, so that the test knows.
//   late_interrupt FILE
//     starts "late_interrupt FILE <its parent's process id>" and ends at
//     once, with exit code 0;
//   late_interrupt FILE PROCESS
//     waits until the process has ended, and 300 ms more, raises Ctrl-C
//     and makes the file. It ignores the key itself; the first one does
//     not, since under wine the key that a child of a process ignoring it
//     raises does not reach the program.
// Exit code 2 when something cannot be done.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <tlhelp32.h>

#include <cstdlib>
#include <string>

namespace {

DWORD parentProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
}

int startLaterRaise(const char* file) {
    DWORD parent = parentProcess();
    char self[MAX_PATH];
    if (parent == 0 || GetModuleFileNameA(nullptr, self, sizeof self) == 0) {
        return 2;
    }
    std::string commandLine =
        std::string("\"") + self + "\" \"" + file + "\" " + std::to_string(parent);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return 2;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

int raiseAfter(const char* file, DWORD command) {
    // A command that has ended already cannot be opened: it is not waited for.
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, command)) {
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    Sleep(300);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        return 2;
    }
    HANDLE made = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        return 2;
    }
    CloseHandle(made);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        return startLaterRaise(argv[1]);
    }
    if (argc == 3) {
        SetConsoleCtrlHandler(nullptr, TRUE);
        return raiseAfter(argv[1], static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    }
    return 2;
}
