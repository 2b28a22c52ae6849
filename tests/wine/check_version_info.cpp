// Reads a Windows program's version resource through the system's own
// functions, as Explorer's properties do, and compares it with what is
// expected:
//
//   check_version_info PROGRAM.exe NAME=VALUE...
//
// NAME is a string of the resource in the language that its translation
// table names first (ProductName, FileVersion, FileDescription...), or
// "FileVersion#" for the fixed file version a.b.c.d. Prints one line per
// NAME and ends with exit status 0 when every value matches, else 1; a NAME
// that the resource does not hold never matches, whatever is expected.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The value that the resource holds for the name, or nullopt when it holds
// none.
std::optional<std::string> valueOf(const std::vector<char>& resource, const std::string& name) {
    void* found = nullptr;
    UINT length = 0;
    if (name == "FileVersion#") {
        if (VerQueryValueA(resource.data(), "\\", &found, &length) == 0 ||
            length < sizeof(VS_FIXEDFILEINFO)) {
            return std::nullopt;
        }
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(found);
        return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
               std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
               std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
               std::to_string(LOWORD(fixed->dwFileVersionLS));
    }
    if (VerQueryValueA(resource.data(), "\\VarFileInfo\\Translation", &found, &length) == 0 ||
        length < 2 * sizeof(WORD)) {
        return std::nullopt;
    }
    const auto* translation = static_cast<const WORD*>(found);
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation[0],
                  translation[1]);
    if (VerQueryValueA(resource.data(), (block + name).c_str(), &found, &length) == 0 ||
        length == 0) {
        return std::nullopt;
    }
    std::string value(static_cast<const char*>(found), length);
    return value.substr(0, value.find('\0'));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: check_version_info PROGRAM.exe NAME=VALUE...\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    std::vector<char> resource(size);
    if (size == 0 || GetFileVersionInfoA(argv[1], 0, size, resource.data()) == 0) {
        std::printf("FAILED: %s has no version resource\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        std::string expectation = argv[i];
        std::size_t equals = expectation.find('=');
        std::string name = expectation.substr(0, equals);
        std::string expected = equals == std::string::npos ? "" : expectation.substr(equals + 1);
        std::optional<std::string> value = valueOf(resource, name);
        if (!value) {
            std::printf("FAILED: the resource holds no %s\n", name.c_str());
            ++failures;
        } else if (*value == expected) {
            std::printf("ok: %s is \"%s\"\n", name.c_str(), value->c_str());
        } else {
            std::printf("FAILED: %s is \"%s\", not \"%s\"\n", name.c_str(), value->c_str(),
                        expected.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
