// The environment block of the Windows process, as it received it: shared by
// the start-up, which hands out its entries, and the closing pause, which
// reads COMSPEC and PATH from it.
#pragma once

#include <string_view>

namespace platform::win32 {

// The value of the variable in the block, the name compared without regard
// to case; null when it is not there or the block cannot be obtained.
const char* environmentValue(std::string_view name);

} // namespace platform::win32
