// Fuzz target: console::parseInteger against the reference conversion. The
// case's bytes up to its first zero byte are the item's text; the two must
// agree on the error number, and on the value when there is no error.
#include "console/parse_integer.h"
#include "tests/fuzz/fuzz_failure.h"
#include "tests/fuzz/reference_integer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string describe(int32_t value, int32_t error) {
    if (error != 0) {
        return "error " + std::to_string(error);
    }
    return "value " + std::to_string(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text(bytes.substr(0, bytes.find('\0')));
    fuzz::setCaseInput(text);

    console::ParsedInteger parsed = console::parseInteger(text.c_str());
    fuzz::ReferenceInteger expected = fuzz::referenceInteger(text);

    if (parsed.error != expected.error || (expected.error == 0 && parsed.value != expected.value)) {
        fuzz::fail("parseInteger agrees with the reference conversion",
                   describe(expected.value, expected.error), describe(parsed.value, parsed.error));
    }
    return 0;
}
