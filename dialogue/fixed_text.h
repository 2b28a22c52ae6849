// The fixed-length text that holds the sign's name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dialogue {

constexpr int32_t signLength = 10;

// Ten characters; before the first assignment they are zero bytes.
using FixedText = std::array<char, signLength>;

// Copies the source into the target, filled up with blanks or cut to fit.
void assignPadded(FixedText& target, std::string_view source);

// The length of the text without its trailing blanks (byte 32 only).
int32_t trimmedLength(const FixedText& text);

} // namespace dialogue
