// The bytes a whole run writes to standard output, put together from the
// dialogue's texts as the tests know them.
#pragma once

#include "tests/support/dialogue_texts.h"

#include <string>
#include <string_view>

namespace testing_support {

// The seven banner rows, each ended by the next line's CR LF, and the
// empty line after them, up to where the month question begins.
inline std::string bannerLines() {
    std::string bytes;
    for (std::string_view row : dialogue_texts::bannerRows) {
        bytes += row;
        bytes += "\r\n";
    }
    return bytes + "\r\n";
}

inline std::string repeated(const std::string& text, int times) {
    std::string bytes;
    for (int i = 0; i < times; ++i) {
        bytes += text;
    }
    return bytes;
}

// Up to and including the sign's line, which stays open.
inline std::string throughResult(int wrongMonths, int wrongDays, const std::string& sign) {
    using namespace dialogue_texts;
    return bannerLines() + std::string(monthQuestion) +
           repeated("\r\n" + std::string(wrongMonth), wrongMonths) + "\r\n" +
           std::string(dayQuestion) + repeated("\r\n" + std::string(wrongDay), wrongDays) +
           "\r\nBurcunuz " + sign + ".";
}

// A whole normal run: the pause's line end and message, and the line end of
// the end of the run.
inline std::string wholeRun(int wrongMonths, int wrongDays, const std::string& sign) {
    return throughResult(wrongMonths, wrongDays, sign) + "\r\n" +
           std::string(dialogue_texts::pauseMessage) + "\r\n\r\n";
}

} // namespace testing_support
