// A fresh directory for one test's files, removed with all in it afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace process_runner {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path writeFile(const std::string& name, std::string_view bytes,
                                    bool executable = false) const;
    // The file's bytes, or nullopt when there is no such file.
    std::optional<std::string> readFile(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

} // namespace process_runner
