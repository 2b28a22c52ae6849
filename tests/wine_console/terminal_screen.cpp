// The screens of the console tests, rendered with libvterm. See
// terminal_screen.h.
#include "tests/wine_console/terminal_screen.h"

#include "tests/support/escaped_bytes.h"

#include <vterm.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>

namespace wine_console {

namespace {

// A cell's character as one byte; an empty cell is a blank.
char cellCharacter(const VTermScreenCell& cell) {
    uint32_t c = cell.chars[0];
    if (c == 0) {
        return ' ';
    }
    // DEL and every code above it become '?', so two screens that differ only in such characters
    // compare equal.
    return c < 0x7f ? static_cast<char>(c) : '?';
}

std::string rowText(const VTermScreenCell* cells, int columns) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        text += cellCharacter(cells[column]);
    }
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Rows that scroll off the top are kept, in order, ahead of the window's.
int keepScrolledRow(int columns, const VTermScreenCell* cells, void* user) {
    // `user` is the address of the rows that render() registers with the callbacks.
    static_cast<std::vector<std::string>*>(user)->push_back(rowText(cells, columns));
    return 1;
}

// libvterm keeps the pointer to this table and does not copy it, so the table must outlive every
// terminal.
const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks set{};
    set.sb_pushline = keepScrolledRow;
    return set;
}();

struct FreeTerminal {
    void operator()(VTerm* terminal) const { vterm_free(terminal); }
};

} // namespace

// Rows missing from `rows` count as empty: with rows {"ab"} and the cursor at row 2, column 0, the
// result is "ab\n\n".
std::string Screen::upToCursor() const {
    std::string text;
    for (int row = 0; row < cursorRow; ++row) {
        text += row < static_cast<int>(rows.size()) ? rows[row] : "";
        text += '\n';
    }
    if (cursorRow < static_cast<int>(rows.size())) {
        const std::string& row = rows[cursorRow];
        // The cursor can stand beyond the row's text, since trailing blanks are trimmed: after ">
        // " the column is 2 but the row is ">", and the result ends in ">".
        text += row.substr(0, std::min<std::size_t>(row.size(), cursorColumn));
    }
    return text;
}

Screen render(std::string_view bytes) {
    std::unique_ptr<VTerm, FreeTerminal> terminal(vterm_new(screenRows, screenColumns));
    vterm_set_utf8(terminal.get(), 0);
    VTermScreen* window = vterm_obtain_screen(terminal.get());
    Screen screen;
    // Must be set before the bytes are written, or the rows that they scroll off would be lost.
    vterm_screen_set_callbacks(window, &callbacks, &screen.rows);
    vterm_screen_reset(window, 1);
    vterm_input_write(terminal.get(), bytes.data(), bytes.size());

    // Taken before the window's rows are added, since libvterm counts the cursor's row from the
    // window's top: with 5 rows scrolled off, window row 23 is row 28 here.
    const int scrolled = static_cast<int>(screen.rows.size());
    std::vector<VTermScreenCell> cells(screenColumns);
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            vterm_screen_get_cell(window, {row, column}, &cells[column]);
        }
        screen.rows.push_back(rowText(cells.data(), screenColumns));
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal.get()), &cursor);
    screen.cursorRow = scrolled + cursor.row;
    screen.cursorColumn = cursor.col;
    // Stops once the cursor's own row is gone, if that is empty too: "ab\r\n" leaves the one row
    // "ab" and cursorRow 1, just past the end.
    while (!screen.rows.empty() && screen.rows.back().empty() &&
           static_cast<int>(screen.rows.size()) > screen.cursorRow) {
        screen.rows.pop_back();
    }
    return screen;
}

Screen screenOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break stands between lines only, so a last empty line puts the cursor at the start
        // of a new row: {"a", ""} gives "a\r\n".
        bytes += i == 0 ? "" : "\r\n";
        bytes += lines[i];
    }
    return render(bytes);
}

namespace {

// Called once for each screen with the two swapped; rows that only `other` has are listed at the
// end as "(no row)".
void showScreen(std::ostream& out, const char* title, const Screen& shown, const Screen& other) {
    out << "  " << title << " (cursor at row " << shown.cursorRow << ", column "
        << shown.cursorColumn << "):\n";
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        bool same = row < other.rows.size() && other.rows[row] == shown.rows[row];
        out << (same ? "    " : "  * ") << (row < 10 ? " " : "") << row << "|"
            << testing_support::escaped(shown.rows[row]) << "|\n";
    }
    for (std::size_t row = shown.rows.size(); row < other.rows.size(); ++row) {
        out << "  * " << (row < 10 ? " " : "") << row << " (no row)\n";
    }
}

} // namespace

testing::AssertionResult sameScreen(const char* actualExpression, const char* expectedExpression,
                                    const Screen& actual, const Screen& expected) {
    // Screens that differ only in the cursor also fail; then no row is marked, and the difference
    // shows in the two titles.
    if (actual.rows == expected.rows && actual.cursorRow == expected.cursorRow &&
        actual.cursorColumn == expected.cursorColumn) {
        return testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << actualExpression << " differs from " << expectedExpression
        << " (differing rows marked *)\n";
    showScreen(out, "actual", actual, expected);
    showScreen(out, "expected", expected, actual);
    return testing::AssertionFailure() << out.str();
}

} // namespace wine_console
