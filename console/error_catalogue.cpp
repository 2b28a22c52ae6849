// The catalogue: the fixed message of each run-time error number and of each
// start-up failure.
#include "console/error_catalogue.h"

namespace console {

namespace {

// Pairs a number with a view of a string literal, so a message handed out stays valid for the
// whole run and nobody frees it.
struct CatalogueEntry {
    int32_t number;
    std::string_view message;
};

// A number added to errors needs a row here too, or its lookup yields empty text.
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

constexpr CatalogueEntry startUpCatalogue[] = {
    {startUpErrors::noArgumentVector, "not enough space for arguments"},
    {startUpErrors::noEnvironmentVector, "not enough space for environment"},
    {startUpErrors::noExitStepTable, "not enough space for _onexit/atexit table"},
    {startUpErrors::noStreamTable, "not enough space for stdio initialization"},
    {startUpErrors::noHandleTable, "not enough space for lowio initialization"},
};

// The array's length is deduced from the argument, so one search serves both tables and a new row
// needs no count changed. Rows are tried in order and the first match wins: 6407 is found at the
// fifth row of catalogue.
template <std::size_t count>
std::string_view messageOf(const CatalogueEntry (&entries)[count], int32_t number) {
    for (const CatalogueEntry& entry : entries) {
        if (entry.number == number) {
            return entry.message;
        }
    }
    // This view has a null data pointer and length 0, so callers must go by its size.
    return {};
}

} // namespace

// Start-up numbers are not searched here: 6024 gives an empty view.
std::string_view errorMessage(int32_t number) { return messageOf(catalogue, number); }

std::string_view startUpMessage(int32_t number) { return messageOf(startUpCatalogue, number); }

} // namespace console
