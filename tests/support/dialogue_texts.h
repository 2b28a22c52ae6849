// The dialogue's texts as the tests expect them, written out byte for byte
// apart from the program's own, so that a changed text shows as a failure.
#pragma once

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

} // namespace dialogue_texts
