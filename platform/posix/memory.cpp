// Memory for the run-time's own records on POSIX systems.
#include "platform/platform.h"
#include "platform/posix/address_sanitizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#ifdef TARIH_ADDRESS_SANITIZER
#include <cstdio>
#include <sanitizer/asan_interface.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// The run-time's blocks carry a header that says which size they are. Small
// blocks are kept on a list of their size when released and handed out
// again from there: every output statement allocates its item copies and
// releases them, and a list hands back the same blocks for a fraction of
// what the general heap costs. Larger blocks go to the heap directly.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* nextFree; // while on its list
    std::size_t sizeClass; // the list it returns to, or largeBlock
};

constexpr std::size_t sizeUnit = sizeof(BlockHeader);
constexpr std::size_t smallClasses = 16; // up to 16 units of bytes
constexpr std::size_t largeBlock = smallClasses + 1;

BlockHeader* freeBlocks[smallClasses + 1] = {};

// A block on a list is memory that the heap never got back, so the address
// sanitizer would not see a use of it after its release, nor a second
// release, which would make the list loop. Under the sanitizer the block
// is therefore marked as not to be touched while it lies on its list, from
// its header's size class to its end: a use is reported as the sanitizer
// reports one of freed heap memory, and a release of a block so marked is
// reported as a second release before its header is read. The link to the
// next block stays readable, for the list and for the leak checker, which
// follows no pointer kept in marked memory. Without the sanitizer all of
// this is nothing.
#ifdef TARIH_ADDRESS_SANITIZER
void* markedFrom(BlockHeader* header) { return &header->sizeClass; }
std::size_t markedBytes(std::size_t sizeClass) {
    return sizeof(BlockHeader) - offsetof(BlockHeader, sizeClass) + sizeClass * sizeUnit;
}
void markReleased(BlockHeader* header) {
    ASAN_POISON_MEMORY_REGION(markedFrom(header), markedBytes(header->sizeClass));
}
void markHandedOut(BlockHeader* header, std::size_t sizeClass) {
    ASAN_UNPOISON_MEMORY_REGION(markedFrom(header), markedBytes(sizeClass));
}
[[noreturn]] void reportSecondRelease(const void* block) {
    std::fprintf(stderr,
                 "==%d==ERROR: AddressSanitizer: attempting double-free on %p: "
                 "the block was released already and lies on its list\n",
                 static_cast<int>(getpid()), block);
    __sanitizer_print_stack_trace();
    std::abort();
}
void checkNotReleased(BlockHeader* header) {
    if (__asan_address_is_poisoned(markedFrom(header)) != 0) {
        reportSecondRelease(header + 1);
    }
}
#else
void markReleased(BlockHeader* /*header*/) {}
void markHandedOut(BlockHeader* /*header*/, std::size_t /*sizeClass*/) {}
void checkNotReleased(BlockHeader* /*header*/) {}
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
            markHandedOut(block, sizeClass);
            freeBlocks[sizeClass] = block->nextFree;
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
    checkNotReleased(header);
    if (header->sizeClass == largeBlock) {
        std::free(header);
        return;
    }
    header->nextFree = freeBlocks[header->sizeClass];
    freeBlocks[header->sizeClass] = header;
    markReleased(header);
}

} // namespace platform
