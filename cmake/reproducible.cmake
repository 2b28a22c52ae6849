# Builds that give the same bytes from any checkout in any directory. The
# optimised builds, which are the ones shipped, write neither the source nor
# the build directory into what they compile (file names of assertions,
# debug information), and the Windows linker puts no time into the .exe's
# header. Debug builds keep their paths, so that a debugger finds the
# sources.
set(not_debug "$<NOT:$<CONFIG:Debug>>")
add_compile_options(
    "$<${not_debug}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
    "$<${not_debug}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
if(WIN32)
    add_link_options("$<${not_debug}:-Wl,--no-insert-timestamp>")
endif()
unset(not_debug)
