// A second, plainly written conversion of an integer item's text, against
// which the program's own is checked.
#pragma once

#include <cstdint>
#include <string_view>

namespace fuzz {

struct ReferenceInteger {
    int32_t value; // meaningful only when error is 0
    int32_t error; // 0, 6100, 6101, 6302 or 6303
};

// The text is the item without its terminating zero byte (it holds none).
ReferenceInteger referenceInteger(std::string_view text);

} // namespace fuzz
