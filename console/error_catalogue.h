// The message of each run-time error number.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// The fixed text for the number; empty for a number the program never raises.
std::string_view errorMessage(int32_t number);

} // namespace console
