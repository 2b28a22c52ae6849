// Assigning and trimming the fixed-length text that holds the sign's name.
#include "dialogue/fixed_text.h"

namespace dialogue {

void assignPadded(FixedText& target, std::string_view source) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = i < source.size() ? source[i] : ' ';
    }
}

int32_t trimmedLength(const FixedText& text) {
    auto length = static_cast<int32_t>(text.size());
    while (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    return length;
}

} // namespace dialogue
