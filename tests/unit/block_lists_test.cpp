// The block lists of the POSIX backend, the allocator that the program
// ships with: a released small block is handed out again for its size, and
// in a build with AddressSanitizer a use of a block after its release, and
// a second release, are caught, as the sanitizer catches them for memory
// that the heap got back.
#include "platform/platform.h"
#include "platform/posix/address_sanitizer.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#ifdef TARIH_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// A block taken from its list is usable whole, up to the size asked for,
// however it was used before; the next of its size comes from the list.
TEST(BlockLists, AReleasedSmallBlockIsHandedOutAgainWhole) {
    auto* first = static_cast<char*>(platform::allocate(40));
    ASSERT_NE(first, nullptr);
    std::memset(first, 'a', 40);
    platform::release(first);

    auto* again = static_cast<char*>(platform::allocate(33));
    EXPECT_EQ(again, first) << "a block of the same size class comes from its list";
#ifdef TARIH_ADDRESS_SANITIZER
    // Poisoned while it lay on its list; handed out, every byte asked for
    // is usable again.
    EXPECT_EQ(__asan_region_is_poisoned(again, 33), nullptr);
#endif
    std::memset(again, 'b', 33);
    platform::release(again);
}

// The first blocks of a run come from the allocator's own area and the rest
// from the heap: every block is its own, whichever it came from, and keeps
// what was written to it while the others are in use.
TEST(BlockLists, BlocksFromTheAreaAndTheHeapAreEachTheirOwn) {
    constexpr int count = 64; // of 200 bytes each: more than the area holds
    constexpr std::size_t size = 200;
    char* blocks[count];
    for (int i = 0; i < count; ++i) {
        blocks[i] = static_cast<char*>(platform::allocate(size));
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], 'A' + i % 26, size);
    }
    auto* large = static_cast<char*>(platform::allocate(10000));
    ASSERT_NE(large, nullptr);
    std::memset(large, 'z', 10000);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(std::string(blocks[i], size), std::string(size, 'A' + i % 26)) << "block " << i;
    }
    EXPECT_EQ(std::string(large, 10000), std::string(10000, 'z'));
    for (char* block : blocks) {
        platform::release(block);
    }
    platform::release(large);
}

// A large block that the area gave is not the heap's to take back: its
// release leaves it to the run, and the next large block is another one.
TEST(BlockLists, ALargeBlockIsReleasedWhereverItCameFrom) {
    auto* first = static_cast<char*>(platform::allocate(1000));
    ASSERT_NE(first, nullptr);
    std::memset(first, 'a', 1000);
    platform::release(first);
    auto* second = static_cast<char*>(platform::allocate(1000));
    ASSERT_NE(second, nullptr);
    std::memset(second, 'b', 1000);
    platform::release(second);
}

#ifdef TARIH_ADDRESS_SANITIZER

struct UseAfterReleaseCase {
    const char* name;
    friend void PrintTo(const UseAfterReleaseCase& test, std::ostream* out) { *out << test.name; }
    std::size_t size;
    bool writes;
    const char* report; // what the sanitizer's report says
};

class BlockUsedAfterRelease : public testing::TestWithParam<UseAfterReleaseCase> {};

TEST_P(BlockUsedAfterRelease, IsCaughtByTheSanitizer) {
    const UseAfterReleaseCase& test = GetParam();
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(platform::allocate(test.size));
            platform::release(const_cast<char*>(block));
            if (test.writes) {
                block[test.size - 1] = 'x';
            } else {
                std::fprintf(stderr, "%d\n", block[0]);
            }
        },
        test.report);
}

const UseAfterReleaseCase useAfterReleaseCases[] = {
    {"SmallBlockWritten", 40, true, "use-after-poison"},
    {"SmallBlockRead", 8, false, "use-after-poison"},
    {"LargestSmallBlockWritten", 256, true, "use-after-poison"},
    // Larger blocks go back to the heap itself.
    {"LargeBlockWritten", 1000, true, "heap-use-after-free"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, BlockUsedAfterRelease, testing::ValuesIn(useAfterReleaseCases),
                         testing_support::byName);

struct SecondReleaseCase {
    const char* name;
    friend void PrintTo(const SecondReleaseCase& test, std::ostream* out) { *out << test.name; }
    std::size_t size;
};

class BlockReleasedTwice : public testing::TestWithParam<SecondReleaseCase> {};

// A second release would put the block on its list twice, and the list would
// then loop and hand the block out twice. With another block released
// between the two, the list's head is not the block itself.
TEST_P(BlockReleasedTwice, IsCaughtBeforeTheListTakesItAgain) {
    const std::size_t size = GetParam().size;
    EXPECT_DEATH(
        {
            void* block = platform::allocate(size);
            void* other = platform::allocate(size);
            platform::release(block);
            platform::release(other);
            platform::release(block);
        },
        "AddressSanitizer: attempting double-free");
}

const SecondReleaseCase secondReleaseCases[] = {
    {"EmptyBlock", 0},
    {"SmallBlock", 40},
    {"LargestSmallBlock", 256},
    {"LargeBlock", 1000},
};

INSTANTIATE_TEST_SUITE_P(Sizes, BlockReleasedTwice, testing::ValuesIn(secondReleaseCases),
                         testing_support::byName);

#endif

} // namespace
