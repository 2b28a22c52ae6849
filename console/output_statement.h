// The free-form output statement to the console: WRITE with character items.
//
// The items of one statement are joined and cut into records of at most 79
// characters. Each record is written the moment it is complete; its line end
// is written only when the next line begins, so the line stays open.
#pragma once

#include <cstdint>

namespace console {

// Begins a statement with no items. Writes nothing.
void beginConsoleWrite();

// Appends a copy of the item's bytes; a negative length counts as 0.
void putCharacterItem(const char* bytes, int32_t length);

// Executes the statement: every byte of it reaches standard output here.
void endConsoleWrite();

} // namespace console
