// The dialogue's texts as the tests expect them, written out byte for byte
// apart from the program's own, so that a changed text shows as a failure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dialogue_texts {

inline constexpr std::string_view bannerRows[] = {
    "*   *  ****   *   *     *****   ***",
    "*   *  *   *  *   *         *  *   *",
    "*   *  *   *  *   *        *   *   *",
    "*****  *   *  *   *       *     ***",
    "*   *  *   *  *   *       *    *   *",
    "*   *  *   *  *   *       *    *   *",
    "*   *  ****    ***        *     ***   Velro Tanabek",
};
inline constexpr std::string_view monthQuestion = "Hangi ay dogdunuz?(rakam olarak)";
inline constexpr std::string_view wrongMonth = "Yanlis ay girdiniz. Tekrar deneyiniz.";
inline constexpr std::string_view dayQuestion = "Ayin kacinda dogdunuz?(rakam olarak)";
inline constexpr std::string_view wrongDay = "Yanlis bir gun girdiniz. Tekrar deneyiniz.";
inline constexpr std::string_view pauseMessage = "Programi sonlandirmak icin enter a basiniz.";

// "Burcunuz <sign>."
inline std::string resultLine(std::string_view sign) {
    return "Burcunuz " + std::string(sign) + ".";
}

// Distinct letters (a to z, again and again), so that a line cut at the
// wrong place shows.
inline std::string lettersOf(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

} // namespace dialogue_texts
