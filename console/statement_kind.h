// The kind of console statement: what the console's state records of the
// last statement, and what a run-time error's report names.
#pragma once

namespace console {

// The kind of console statement an error arose in. None is a failure that
// belongs to no data transfer, such as running out of memory.
enum class StatementKind { Read, Write, None };

} // namespace console
