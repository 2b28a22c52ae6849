// Memory for the run-time's own records on POSIX systems.
//
// The C library's heap would do, but two of bench/run's figures need more.
// Its lists of released blocks by size keep a rejected line at 173 user
// instructions, 2.6 times the floor's 65.5 (target 3); with malloc and free
// alone it takes 296, 4.5 times. Its start area spares a usual run the
// heap's set-up: three system calls (getrandom and two brk), the heap's
// first pages and 3,400 user instructions (callgrind: 157,000 for a whole
// run with it, 160,400 without), which kept the start-up at 1.11 to 1.13
// times the exit-only program's before it, against a target of 1.1.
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
    std::size_t sizeClass; // the list it returns to, largeBlock or keptBlock
};

constexpr std::size_t sizeUnit = sizeof(BlockHeader);
constexpr std::size_t smallClasses = 16; // up to 16 units of bytes
constexpr std::size_t largeBlock = smallClasses + 1;
constexpr std::size_t keptBlock = smallClasses + 2; // a large block of the start area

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

// The first blocks of a run come from an area of the program's own. A
// usual run needs a few hundred bytes in all (its start-up tables, an item
// copy per statement, the pause's message), and the C library's heap, made
// at its first use, costs a run's start more than everything else the
// program does before its first write. What the area cannot hold comes from
// the heap. A large block of the area is never handed back: the run keeps
// it, as it keeps the start-up tables. Under the address sanitizer every
// block comes from the heap, where the sanitizer watches it.
#ifdef TARIH_ADDRESS_SANITIZER
constexpr std::size_t startAreaSize = 0;
#else
constexpr std::size_t startAreaSize = 4096;
#endif
// One header more than it hands out, so that it is never empty.
alignas(BlockHeader) unsigned char startArea[startAreaSize + sizeof(BlockHeader)];
std::size_t startAreaUsed = 0;

// A block of the bytes, header included, from the area; null when they do
// not fit in what is left of it.
BlockHeader* takeFromStartArea(std::size_t bytes) {
    if (bytes > startAreaSize - startAreaUsed) {
        return nullptr;
    }
    auto* block = reinterpret_cast<BlockHeader*>(startArea + startAreaUsed);
    startAreaUsed += bytes;
    return block;
}

// A block that no list has to give: from the start area or the heap, sized
// up to its class when it is small. Kept out of line for bench/run's figure:
// allocate, which every item copy calls, nearly always finds a block on its
// list, and with this inlined there a rejected line takes 186 user
// instructions in place of 173.
[[gnu::noinline]] void* allocateNewBlock(std::size_t size) {
    std::size_t sizeClass = (size + sizeUnit - 1) / sizeUnit;
    if (size <= smallClasses * sizeUnit) {
        size = sizeClass * sizeUnit;
    } else {
        if (size > SIZE_MAX - sizeof(BlockHeader)) {
            return nullptr;
        }
        sizeClass = largeBlock;
    }
    if (size <= startAreaSize) {
        std::size_t units = (size + sizeUnit - 1) / sizeUnit;
        if (BlockHeader* kept = takeFromStartArea((units + 1) * sizeUnit)) {
            kept->sizeClass = sizeClass == largeBlock ? keptBlock : sizeClass;
            return kept + 1;
        }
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
    return allocateNewBlock(size);
}

void release(void* block) {
    if (block == nullptr) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    checkNotReleased(header);
    if (header->sizeClass > smallClasses) {
        if (header->sizeClass == largeBlock) {
            std::free(header);
        }
        return;
    }
    header->nextFree = freeBlocks[header->sizeClass];
    freeBlocks[header->sizeClass] = header;
    markReleased(header);
}

} // namespace platform
