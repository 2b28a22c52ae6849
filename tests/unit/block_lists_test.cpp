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
