// The console layer's record of the kind of its last statement.
#include "console/statement_kind.h"

namespace console {

namespace {

// Before the first statement there is no kind; the dialogue's first
// statement is a WRITE, so None never reaches a report from here.
StatementKind kind = StatementKind::None;

} // namespace

StatementKind currentStatementKind() { return kind; }

void setCurrentStatementKind(StatementKind newKind) { kind = newKind; }

} // namespace console
