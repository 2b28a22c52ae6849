// One reply line read whole, outside a READ: what the closing pause waits for.
#pragma once

#include <cstdint>

namespace console {

// Reads the reply without its line end into the area: its length, from 0 to
// the capacity. At a console one request of the capacity takes the typed
// line; otherwise the line comes through the input connection's buffer,
// after what the last READ left there, and the end of input or a failed read
// raises its error as a READ's does. A line that does not fit the capacity
// is read and dropped whole, and gives 0. The current statement kind stays
// as it was.
int32_t readReplyLine(char* area, int32_t capacity);

} // namespace console
