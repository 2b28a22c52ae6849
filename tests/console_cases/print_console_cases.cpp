// Prints the console cases that the page runs, as JSON, into the file named
// by its argument (on standard output without one), for the browser tests (tests/web_console): for
// each case its name, its steps, every line of the screen the user must see from the banner on, and
// the exit code the page must show.
#include "tests/console_cases/console_cases.h"
#include "tests/support/dialogue_texts.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// A JSON string of the bytes: the table's texts are ASCII, apart from the
// keys outside it, which are UTF-8 and pass through as such.
std::string quoted(const std::string& bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

std::string list(const console_cases::Lines& lines) {
    std::string text = "[";
    for (const std::string& line : lines) {
        text += (text.size() > 1 ? ", " : "") + quoted(line);
    }
    return text + "]";
}

} // namespace

int main(int argc, char** argv) {
    using namespace console_cases;
    const Lines banner(std::begin(dialogue_texts::bannerRows),
                       std::end(dialogue_texts::bannerRows));
    std::string out = "[\n";
    bool first = true;
    for (const Case& test : casesOn(Browser)) {
        out += first ? "" : ",\n";
        first = false;
        out += "{\"name\": " + quoted(test.name) + ",\n \"steps\": [";
        for (std::size_t i = 0; i < test.steps.size(); ++i) {
            out += (i == 0 ? "" : ", ") + std::string("{\"shown\": ") +
                   quoted(test.steps[i].shown) + ", \"keys\": " + quoted(test.steps[i].keys) + "}";
        }
        const Lines& lines = test.browserLines ? *test.browserLines : test.lines;
        out += "],\n \"lines\": " + list(banner + Lines{""} + lines) + ",\n \"exitCode\": " +
               std::to_string(test.browserExitCode ? *test.browserExitCode : test.exitCode) +
               ",\n \"commandNotRun\": " +
               (test.commandNotRunInBrowser ? quoted(*test.commandNotRunInBrowser) : "null") + "}";
    }
    out += "\n]\n";
    if (argc > 1) {
        std::ofstream file(argv[1], std::ios::binary);
        file << out;
        file.close();
        return file.good() ? 0 : 1;
    }
    std::cout << out;
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}
