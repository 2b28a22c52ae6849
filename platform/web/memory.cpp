// Memory for the run-time's own records in WebAssembly: the C library's heap.
#include "platform/platform.h"

#include <cstddef>
#include <cstdlib>

namespace platform {

void* allocate(std::size_t size) { return std::malloc(size); }

void release(void* block) { std::free(block); }

} // namespace platform
