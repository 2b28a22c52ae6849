// The dialogue's texts, byte for byte.
#pragma once

#include <string_view>

namespace dialogue::texts {

constexpr std::string_view monthQuestion = "Hangi ay dogdunuz?(rakam olarak)";
constexpr std::string_view wrongMonth = "Yanlis ay girdiniz. Tekrar deneyiniz.";
constexpr std::string_view dayQuestion = "Ayin kacinda dogdunuz?(rakam olarak)";
constexpr std::string_view wrongDay = "Yanlis bir gun girdiniz. Tekrar deneyiniz.";
constexpr std::string_view resultStart = "Burcunuz ";
constexpr std::string_view resultEnd = ".";
constexpr std::string_view pauseMessage = "Programi sonlandirmak icin enter a basiniz.";

// HDU 78 in block letters, and the credit on the last row.
constexpr std::string_view banner[] = {
    "*   *  ****   *   *     *****   ***",
    "*   *  *   *  *   *         *  *   *",
    "*   *  *   *  *   *        *   *   *",
    "*****  *   *  *   *       *     ***",
    "*   *  *   *  *   *       *    *   *",
    "*   *  *   *  *   *       *    *   *",
    "*   *  ****    ***        *     ***   Velro Tanabek",
};

} // namespace dialogue::texts
