#include "console/error_catalogue.h"

namespace console {

namespace {

struct CatalogueEntry {
    int32_t number;
    std::string_view message;
};

constexpr CatalogueEntry catalogue[] = {
    {6100, "integer overflow"},
    {6101, "invalid integer"},
    {6302, "second number sign in integer"},
    {6303, "invalid base"},
    {6407, "input line too long"},
    {6421, "write access denied"},
    {6422, "no space left on device"},
    {6500, "read failed"},
    {6501, "end of file encountered"},
    {6502, "zero repeat count"},
    {6503, "multiple repeat counts"},
    {6504, "quoted or parenthesized value not allowed"},
    {6700, "out of memory"},
};

} // namespace

std::string_view errorMessage(int32_t number) {
    for (const CatalogueEntry& entry : catalogue) {
        if (entry.number == number) {
            return entry.message;
        }
    }
    return {};
}

} // namespace console
