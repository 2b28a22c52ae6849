// A fresh directory for one test's files. See temporary_directory.h.
#include "tests/support/temporary_directory.h"

#include "tests/support/descriptors.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace process_runner {

TemporaryDirectory::TemporaryDirectory() {
    // mkdtemp overwrites the six X's in this buffer, so after the call pattern holds the real
    // name.
    std::string pattern = (temporaryRoot() / "tarih-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp " + pattern);
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::writeFile(const std::string& name, std::string_view bytes,
                                                    bool executable) const {
    std::filesystem::path file = path_ / name;
    {
        // The inner block closes the stream before the path is handed back: Linux refuses to
        // execute a file that is still open for writing.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!stream) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
    if (executable) {
        using std::filesystem::perms;
        // These bits make 0755 and replace the mode the file was created with, whatever the umask
        // left.
        std::filesystem::permissions(file, perms::owner_all | perms::group_read |
                                               perms::group_exec | perms::others_read |
                                               perms::others_exec);
    }
    return file;
}

std::optional<std::string> TemporaryDirectory::readFile(const std::string& name) const {
    std::ifstream stream(path_ / name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // An empty file gives an empty string, which the caller can tell from the nullopt of a file
    // that did not open.
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

} // namespace process_runner
