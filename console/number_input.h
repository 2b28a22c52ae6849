// The free-form READ of one integer from the console.
#pragma once

#include <cstdint>

namespace console {

// Reads one value into the variable. A null value (a lone comma or slash,
// empty parentheses or quotes, a repeat count with nothing after it) leaves
// the variable as it was. Every READ starts on a new input line.
void readInteger(int32_t& variable);

} // namespace console
