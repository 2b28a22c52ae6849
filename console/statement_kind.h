// The kind of console statement: what the console's state records of the
// last statement, and what a run-time error's report names, with the unit
// that the statement works on.
#pragma once

#include <string_view>

namespace console {

// Every console statement works on the console: its connections are named
// so.
constexpr std::string_view unitName = "CON";

// The kind of console statement an error arose in. None is a failure that
// belongs to no data transfer, such as running out of memory.
enum class StatementKind { Read, Write, None };

// The kind of the last console statement: Write from each output statement,
// Read from each READ. Errors inside a statement are raised with it.
StatementKind currentStatementKind();
void setCurrentStatementKind(StatementKind kind);

} // namespace console
