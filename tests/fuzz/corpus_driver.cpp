// Runs a fuzz target over the files of its corpus without libFuzzer, so
// that every case found once (a crash, a broken rule) stays fixed under the
// ordinary build and ctest. Arguments are files or directories of files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> casesIn(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> cases;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                cases.push_back(entry.path());
            }
        }
    } else if (std::filesystem::is_regular_file(path)) {
        cases.push_back(path);
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t run = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& path : casesIn(argv[i])) {
            std::ifstream file(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
            std::fprintf(stderr, "case %s\n", path.string().c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++run;
        }
    }
    // A corpus that is not found would pass without testing anything.
    if (run == 0) {
        std::fprintf(stderr, "no corpus files found\n");
        return 1;
    }
    std::fprintf(stderr, "%zu cases passed\n", run);
    return 0;
}
