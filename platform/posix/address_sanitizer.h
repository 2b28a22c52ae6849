// Whether the build runs under AddressSanitizer: TARIH_ADDRESS_SANITIZER is
// defined then, with either compiler's way of telling.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARIH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARIH_ADDRESS_SANITIZER 1
#endif
#endif
