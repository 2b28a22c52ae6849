# What is installed, and the packages cpack makes of it. On Linux: the
# program in bin/, its manual page, and the copyright and changelog that a
# Debian package carries, made into a .deb; linked statically, the program
# and its manual page in the same places, with README.txt and LICENSE.txt
# beside bin/, made into a .tar.gz for any Linux system. For Windows: the
# .exe with its version resource in bin\, and README.txt and LICENSE.txt
# beside bin\ with CR LF line ends, made into a .zip. Each is the same bytes
# wherever and whenever it is made from one commit (see
# packaging/check_reproducible).

set(CPACK_PACKAGE_NAME tarih-sorgu)
set(CPACK_PACKAGE_VENDOR "tarih_sorgu developers")
set(CPACK_PACKAGE_CONTACT "tarih_sorgu developers <tarih-sorgu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zodiac sign from the month and day of birth, in Turkish")
# The .exe's description, which the wine tests read back.
set(TARIH_DESCRIPTION "Zodiac sign from the month and day of birth, in Turkish")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

# The holder and the text of the licence, as LICENSE gives them.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${licence}")
set(TARIH_COPYRIGHT "${CMAKE_MATCH_1}")

# Directories that installing creates are rwxr-xr-x whatever the umask, so
# that the packages' file modes do not depend on who makes them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    enable_language(RC)
    configure_file(packaging/windows/tarih_sorgu.rc.in tarih_sorgu.rc @ONLY)
    target_sources(tarih_sorgu PRIVATE ${PROJECT_BINARY_DIR}/tarih_sorgu.rc)

    configure_file(packaging/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(TARGETS tarih_sorgu RUNTIME DESTINATION bin)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

    set(CPACK_TARIH_ARCHIVE zip)
    set(CPACK_SYSTEM_NAME win32)
else()
    # Debian's documents go to /usr/share/doc/<package>.
    set(CMAKE_INSTALL_DOCDIR share/doc/${CPACK_PACKAGE_NAME}
        CACHE PATH "Documentation (DATAROOTDIR/doc/${CPACK_PACKAGE_NAME})")
    include(GNUInstallDirs)
    install(TARGETS tarih_sorgu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Stripped (cpack, cmake --install --strip) as dh_strip strips a
    # package's program: besides its symbols, the .comment and .note
    # sections, which name the tools that built it; the build id and
    # .note.gnu.property, the program's own notes, stay.
    if(CMAKE_STRIP)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                        --remove-section=.note
                                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarih_sorgu\"
                                COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()

    configure_file(packaging/tarih_sorgu.1.in tarih_sorgu.1 @ONLY)
    configure_file(packaging/changelog changelog COPYONLY)

    # The changelog names the version it releases; a new version is
    # released with its entry.
    file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
    if(NOT changelog_head MATCHES "^${CPACK_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "packaging/changelog begins with \"${changelog_head}\", "
                            "not with an entry for ${PROJECT_VERSION}")
    endif()

    # Compressed as Debian asks: the most, with no name or time inside.
    find_program(TARIH_GZIP gzip REQUIRED)
    foreach(document IN ITEMS tarih_sorgu.1 changelog)
        add_custom_command(OUTPUT ${document}.gz
            COMMAND ${TARIH_GZIP} -9nkf ${document}
            DEPENDS ${PROJECT_BINARY_DIR}/${document}
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
            VERBATIM)
    endforeach()
    add_custom_target(documents ALL DEPENDS tarih_sorgu.1.gz changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/tarih_sorgu.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(NOT WIN32 AND TARIH_LINK_STATIC)
    # The static program is for any Linux system, not for Debian's package
    # manager: a .tar.gz of one folder, whose README.txt says how to run and
    # install it, named for the system and the processor it runs on.
    configure_file(packaging/linux/README.txt.in README.txt @ONLY)
    configure_file(LICENSE LICENSE.txt COPYONLY)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

    set(CPACK_TARIH_ARCHIVE tar.gz)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
elseif(NOT WIN32)
    # The copyright file in Debian's machine-readable format: the licence's
    # text with each line indented, an empty line as " .".
    string(FIND "${licence}" "Permission is hereby granted" start)
    string(SUBSTRING "${licence}" ${start} -1 licence_text)
    string(STRIP "${licence_text}" licence_text)
    string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
    string(REPLACE "\n" "\n " TARIH_LICENSE_TEXT " ${licence_text}")
    configure_file(packaging/copyright.in copyright @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
    # Its Installed-Size as dpkg-gencontrol counts it, not by the sizes
    # that this file system gives folders (cmake/cpack_deb_installed_size.cmake).
    find_program(TARIH_DPKG_DEB dpkg-deb)
    set(CPACK_TARIH_DPKG_DEB "${TARIH_DPKG_DEB}")
    set(CPACK_TARIH_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_deb_installed_size.cmake)
    # The .deb's Depends comes from dpkg-shlibdeps. Without it the package
    # would claim to need nothing, so the optimised build, which is what is
    # shipped, stops here. Any other build says so when a .deb is made of
    # it (cpack_options.cmake), not to someone who only builds the program.
    # cpack finds the programs to give dpkg-shlibdeps with file(1).
    find_program(TARIH_DPKG_SHLIBDEPS dpkg-shlibdeps)
    find_program(TARIH_FILE file)
    if(TARIH_DPKG_SHLIBDEPS AND TARIH_FILE)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    elseif(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CROSSCOMPILING
           AND NOT TARIH_DEB_WITHOUT_DEPENDS)
        if(NOT TARIH_DPKG_SHLIBDEPS)
            message(FATAL_ERROR "dpkg-shlibdeps not found: install the package dpkg-dev, "
                                "which computes the .deb's Depends")
        endif()
        message(FATAL_ERROR "file not found: install the package file, with which cpack "
                            "finds the programs whose libraries make the .deb's Depends")
    endif()
endif()

# The .zip and the .tar.gz are made by cmake/cpack_sorted_archive.cmake from
# what cpack installs, their entries in the order of their names.
if(CPACK_TARIH_ARCHIVE)
    set(CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/cpack_sorted_archive.cmake)
endif()

# cpack takes the time of the packages' entries from SOURCE_DATE_EPOCH: the
# time of the last commit, unless the environment gives one.
configure_file(cmake/cpack_options.cmake.in cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)

include(CPack)
