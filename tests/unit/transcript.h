// The bytes a whole run writes to standard output, put together from the
// dialogue's texts as the tests know them.
#pragma once

#include <string>

namespace testing_support {

// The seven banner rows, each ended by the next line's CR LF, and the
// empty line after them, up to where the month question begins.
inline std::string bannerLines() {
    return "*   *  ****   *   *     *****   ***\r\n"
           "*   *  *   *  *   *         *  *   *\r\n"
           "*   *  *   *  *   *        *   *   *\r\n"
           "*****  *   *  *   *       *     ***\r\n"
           "*   *  *   *  *   *       *    *   *\r\n"
           "*   *  *   *  *   *       *    *   *\r\n"
           "*   *  ****    ***        *     ***   Velro Tanabek\r\n"
           "\r\n";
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
    return bannerLines() + "Hangi ay dogdunuz?(rakam olarak)" +
           repeated("\r\nYanlis ay girdiniz. Tekrar deneyiniz.", wrongMonths) +
           "\r\nAyin kacinda dogdunuz?(rakam olarak)" +
           repeated("\r\nYanlis bir gun girdiniz. Tekrar deneyiniz.", wrongDays) + "\r\nBurcunuz " +
           sign + ".";
}

// A whole normal run: the pause's line end and message, and the line end of
// the end of the run.
inline std::string wholeRun(int wrongMonths, int wrongDays, const std::string& sign) {
    return throughResult(wrongMonths, wrongDays, sign) +
           "\r\nProgrami sonlandirmak icin enter a basiniz.\r\n\r\n";
}

} // namespace testing_support
