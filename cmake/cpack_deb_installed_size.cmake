# Run by cpack once it has made the .deb: gives the package the
# Installed-Size that dpkg-gencontrol would, and builds it again with
# dpkg-deb. cpack adds up the sizes that the file system gives the files
# and the folders it has installed them into, and a folder's size is the
# file system's own (4 KiB on ext4, a few bytes on tmpfs), so the same
# commit would give another control file on another machine. Here each file
# counts its size in KiB rounded up, and each folder 1 KiB. Every folder is
# rwxr-xr-x whatever the umask, and every entry is dated at
# SOURCE_DATE_EPOCH again.
#
# From cmake/packaging.cmake: CPACK_TARIH_DPKG_DEB, dpkg-deb, and
# CPACK_TARIH_DIRECTORY_PERMISSIONS, the folders' modes.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "cpack_deb_installed_size.cmake: no SOURCE_DATE_EPOCH to date the entries")
endif()
if(NOT CPACK_TARIH_DPKG_DEB)
    message(FATAL_ERROR "cpack_deb_installed_size.cmake: dpkg-deb (package dpkg) was not found")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/installed-size")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "${CPACK_TARIH_DPKG_DEB}" --raw-extract "${package}" "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
    set(kibibytes 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^DEBIAN(/|$)")
            continue()
        endif()
        if(IS_DIRECTORY "${tree}/${entry}")
            math(EXPR kibibytes "${kibibytes} + 1")
            # cpack makes the folders that hold the installed ones with the
            # umask of whoever runs it: 0700 under umask 077.
            file(CHMOD "${tree}/${entry}" PERMISSIONS ${CPACK_TARIH_DIRECTORY_PERMISSIONS})
        else()
            file(SIZE "${tree}/${entry}" bytes)
            math(EXPR kibibytes "${kibibytes} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()

    file(READ "${tree}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kibibytes}\n" sized "${control}")
    if(sized STREQUAL control AND NOT control MATCHES "\nInstalled-Size: ${kibibytes}\n")
        message(FATAL_ERROR "cpack_deb_installed_size.cmake: no Installed-Size in the control file of ${package}")
    endif()
    file(WRITE "${tree}/DEBIAN/control" "${sized}")

    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} "${tree}/DEBIAN/control"
                    "${tree}/DEBIAN" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${CPACK_TARIH_DPKG_DEB}" --root-owner-group --build "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
