// Opens the console output's line as the dialogue does: with a record, "x".
#pragma once

#include "console/output_statement.h"

namespace testing_support {

inline void openOutputLine() {
    console::beginConsoleWrite();
    console::putCharacterItem("x", 1);
    console::endConsoleWrite();
}

} // namespace testing_support
