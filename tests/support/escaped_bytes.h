// Bytes made readable for a failure message: CR, LF, tab and backslash as
// \r \n \t \\, every other byte outside 32..126 as \xNN, so that line ends
// and control bytes can be told apart.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

inline std::string escaped(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\\':
            text += "\\\\";
            break;
        default:
            if (b >= 32 && b < 127) {
                text += c;
            } else {
                text += "\\x";
                text += hex[b >> 4];
                text += hex[b & 15];
            }
        }
    }
    return text;
}

} // namespace testing_support
