// What a terminal shows once it has received some bytes, rendered by
// libvterm: its rows as text, the rows that scrolled off the top first, and
// where the cursor stands. Screens are compared row by row, and a failure
// shows both with the differing rows marked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace wine_console {

// The window that every screen of these tests has.
inline constexpr int screenRows = 24;
inline constexpr int screenColumns = 80;

struct Screen {
    // Every row from the first that scrolled off, trailing blanks removed;
    // the empty rows below the last text and below the cursor are left out.
    std::vector<std::string> rows;
    int cursorRow = 0; // an index into rows, or past its end
    int cursorColumn = 0;

    // The rows up to the cursor joined with "\n", the cursor's row up to
    // the cursor.
    [[nodiscard]] std::string upToCursor() const;
};

// The screen after the bytes, written to a fresh terminal.
Screen render(std::string_view bytes);

// The screen of a plain terminal that shows the lines one below the other,
// with the cursor at the end of the last. A line longer than the window
// wraps onto the rows below, as a typed line does.
Screen screenOf(const std::vector<std::string>& lines);

// The two screens have the same rows and the cursor at the same place.
testing::AssertionResult sameScreen(const char* actualExpression, const char* expectedExpression,
                                    const Screen& actual, const Screen& expected);

} // namespace wine_console
