# The hardening that Debian gives the programs of its packages
# (dpkg-buildflags with hardening=+all), for the optimised ELF program, the
# one that is shipped:
#   - stack protection for every function with an array or an address taken
#     on its stack, and the C library's checked forms of its calls where the
#     size of a buffer is known (_FORTIFY_SOURCE=2, which needs optimising);
#   - the relocations read-only once made, and every symbol bound at start,
#     so that none of them is left writable;
#   - on x86, the control-flow protection of the processor's own
#     instructions (the compilers for the other machines refuse the flag).
# The packages strip the program as dh_strip does (cmake/packaging.cmake).
#
# Sets TARIH_HARDENING_COMPILE_OPTIONS and TARIH_HARDENING_LINK_OPTIONS, for
# the program and for whatever is built to be measured against it; both
# are empty in the other builds: the debug and sanitizer builds, the .exe
# and the web build.
set(TARIH_HARDENING_COMPILE_OPTIONS)
set(TARIH_HARDENING_LINK_OPTIONS)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT WIN32 AND NOT EMSCRIPTEN)
    set(TARIH_HARDENING_COMPILE_OPTIONS -fstack-protector-strong -D_FORTIFY_SOURCE=2)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
        list(APPEND TARIH_HARDENING_COMPILE_OPTIONS -fcf-protection)
    endif()
    set(TARIH_HARDENING_LINK_OPTIONS -Wl,-z,relro,-z,now)
endif()
