// The cases of a user at a console: the keys typed, each when the screen
// shows that the program waits, and the lines the user must then see below
// the banner. One table for every layer that runs the program at a
// terminal: the Windows build at wine's console, the Linux build at a
// pseudo-terminal, and the page in a browser, which reads it as JSON
// (print_console_cases).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace console_cases {

using Lines = std::vector<std::string>;

Lines operator+(Lines first, const Lines& second);

// Wait until the screen, up to the cursor, ends with `shown`, and shows it
// there more often than when the last keys were typed; then type `keys`.
// A `shown` that ends in "\n" waits for the cursor at the start of the row
// below it: the program has ended its line before it reads. Keys are the
// bytes a terminal sends: CR for Enter, 0x7f for Backspace, 0x03 for
// Ctrl-C, 0x04 for Ctrl-D, 0x15 for Ctrl-U, 0x1a for Ctrl-Z, 0x1b for Esc.
struct Step {
    std::string shown;
    std::string keys;
};

// Where a case runs. A case runs where its screen is the one the user sees
// there; a layer that shows something else either has its own lines below
// or leaves the case out.
enum Layer : unsigned {
    WineConsole = 1,   // the Windows build at wine's console
    LinuxTerminal = 2, // the Linux build at a pseudo-terminal, which echoes
    Browser = 4,       // the page, its terminal and its line discipline
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    Lines lines; // below the banner; the cursor stands at the end of the last
    int exitCode;
    unsigned layers;
    // The page has no command interpreter, and ends a run on Ctrl-C as no
    // console process does: where it shows other lines or another exit
    // code, these.
    std::optional<Lines> browserLines = std::nullopt;
    std::optional<int> browserExitCode = std::nullopt;
    // The command that the page names as not run, where a console runs one.
    std::optional<std::string> commandNotRunInBrowser = std::nullopt;
};

// The report of a READ's error as it shows: an empty line, the line with
// the number, and the line with the message. The cursor then stands at the
// start of the line below, which is the next line given.
Lines readReport(int number);

// Every case, in the order of the table.
const std::vector<Case>& cases();

// The cases that run on the layer.
std::vector<Case> casesOn(Layer layer);

} // namespace console_cases
