// The catalogue: the fixed message of each run-time error number.
#include "console/error_catalogue.h"

namespace console {

namespace {

// The message views a string literal, which lives for the whole run, so nothing here is owned or
// released.
struct CatalogueEntry {
    int32_t number;
    std::string_view message;
};

// A number added to the errors namespace needs its own row here, or its lookup comes back empty.
constexpr CatalogueEntry catalogue[] = {
    {errors::overflow, "integer overflow"},
    {errors::invalidCharacter, "invalid integer"},
    {errors::secondNumberSign, "second number sign in integer"},
    {errors::invalidBase, "invalid base"},
    {errors::lineTooLong, "input line too long"},
    {errors::accessDenied, "write access denied"},
    {errors::noSpace, "no space left on device"},
    {errors::readFailed, "read failed"},
    {errors::endOfInput, "end of file encountered"},
    {errors::zeroRepeatCount, "zero repeat count"},
    {errors::secondRepeatCount, "multiple repeat counts"},
    {errors::notPlainValue, "quoted or parenthesized value not allowed"},
    {errors::noMemory, "out of memory"},
};

} // namespace

// Compares row by row and stops at the first match: 6407 passes four rows and returns "input line
// too long" from the fifth.
std::string_view errorMessage(int32_t number) {
    for (const CatalogueEntry& entry : catalogue) {
        if (entry.number == number) {
            return entry.message;
        }
    }
    // This view has length 0 and a null data pointer.
    return {};
}

} // namespace console
