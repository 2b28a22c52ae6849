// Memory for the run-time's own records on POSIX systems.
#include "platform/platform.h"
#include "platform/posix/address_sanitizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#ifdef TARIH_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

namespace {

// The run-time's blocks carry a header that says which size they are. Small
// blocks are kept on a list of their size when released and handed out
// again from there: every output statement allocates its item copies and
// releases them, and a list hands back the same blocks for a fraction of
// what the general heap costs. Larger blocks go to the heap directly.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t sizeClass; // the list it returns to, or largeBlock
    BlockHeader* nextFree; // while on its list
};

constexpr std::size_t sizeUnit = sizeof(BlockHeader);
constexpr std::size_t smallClasses = 16; // up to 16 units of bytes
constexpr std::size_t largeBlock = smallClasses + 1;

BlockHeader* freeBlocks[smallClasses + 1] = {};

// A block on a list is memory that the heap never got back, so the address
// sanitizer would not see a use of it after its release. Under the
// sanitizer it is therefore marked as not to be touched while it lies on
// its list, and a use is reported as the sanitizer reports one of freed
// heap memory. Without the sanitizer both are nothing.
#ifdef TARIH_ADDRESS_SANITIZER
void markReleased(BlockHeader* header) {
    ASAN_POISON_MEMORY_REGION(header + 1, header->sizeClass * sizeUnit);
}
void markHandedOut(BlockHeader* header) {
    ASAN_UNPOISON_MEMORY_REGION(header + 1, header->sizeClass * sizeUnit);
}
#else
void markReleased(BlockHeader* /*header*/) {}
void markHandedOut(BlockHeader* /*header*/) {}
#endif

// A block that no list has to give: from the heap, sized up to its class
// when it is small. Kept apart from allocate, which every item copy calls
// and which nearly always finds a block on its list.
[[gnu::cold, gnu::noinline]] void* allocateFromHeap(std::size_t size) {
    std::size_t sizeClass = (size + sizeUnit - 1) / sizeUnit;
    if (size <= smallClasses * sizeUnit) {
        size = sizeClass * sizeUnit;
    } else {
        if (size > SIZE_MAX - sizeof(BlockHeader)) {
            return nullptr;
        }
        sizeClass = largeBlock;
    }
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (block == nullptr) {
        return nullptr;
    }
    block->sizeClass = sizeClass;
    return block + 1;
}

} // namespace

void* allocate(std::size_t size) {
    if (size <= smallClasses * sizeUnit) {
        std::size_t sizeClass = (size + sizeUnit - 1) / sizeUnit;
        BlockHeader* block = freeBlocks[sizeClass];
        if (block != nullptr) {
            freeBlocks[sizeClass] = block->nextFree;
            markHandedOut(block);
            return block + 1;
        }
    }
    return allocateFromHeap(size);
}

void release(void* block) {
    if (block == nullptr) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->sizeClass == largeBlock) {
        std::free(header);
        return;
    }
    header->nextFree = freeBlocks[header->sizeClass];
    freeBlocks[header->sizeClass] = header;
    markReleased(header);
}

} // namespace platform
