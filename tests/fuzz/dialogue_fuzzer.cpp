// Fuzz target: the whole program over the fake platform. The case chooses
// the input, how it is handed out and what fails under the program (see
// dialogue_case.h); every run must then keep the rules of dialogue_checks.h.
// With TARIH_FUZZ_SHOW set, each run's exit code and streams are printed.
#include "tests/fake/fake_platform.h"
#include "tests/fuzz/dialogue_case.h"
#include "tests/fuzz/dialogue_checks.h"
#include "tests/fuzz/fuzz_failure.h"
#include "tests/support/escaped_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void show(int exitCode) {
    std::fprintf(stderr, "exit %d\n  stdout: \"%s\"\n  stderr: \"%s\"\n", exitCode,
                 testing_support::escaped(fake::written(platform::Stream::Output)).c_str(),
                 testing_support::escaped(fake::written(platform::Stream::Error)).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool showing = std::getenv("TARIH_FUZZ_SHOW") != nullptr;
    fuzz::setCaseInput(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::DialogueCase c = fuzz::decodeDialogueCase(data, size);
    fake::reset(c.settings);
    int exitCode = fake::runProgram();
    if (showing) {
        show(exitCode);
    }
    fuzz::checkDialogueRun(c, exitCode);
    return 0;
}
