# Makes the .zip or the .tar.gz of a package, run by cpack's External
# generator once it has installed the project into its staging folder.
# cpack's own archive generators add the files in the order in which the
# file system lists them, which differs from one file system to another
# (ext4 lists by a hash seeded for each file system, tmpfs newest first), so
# the same commit would give other bytes on another machine. Here every
# file goes in, below one folder named like the package, in the order of
# the names, dated at SOURCE_DATE_EPOCH, with the times written in UTC.
# There are no entries for folders: unpacking makes them.
#
# From cmake/packaging.cmake: CPACK_TARIH_ARCHIVE is zip or tar.gz.

if(CPACK_TARIH_ARCHIVE STREQUAL "zip")
    set(mode cf)
    set(format zip)
elseif(CPACK_TARIH_ARCHIVE STREQUAL "tar.gz")
    set(mode czf)
    set(format gnutar)
else()
    message(FATAL_ERROR "cpack_sorted_archive.cmake: CPACK_TARIH_ARCHIVE is \"${CPACK_TARIH_ARCHIVE}\", "
                        "not zip or tar.gz")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "cpack_sorted_archive.cmake: no SOURCE_DATE_EPOCH to date the entries")
endif()

# The staging folder is named like the package, so the entries are taken
# from its parent.
set(staging "${CPACK_TEMPORARY_DIRECTORY}")
get_filename_component(top "${staging}" NAME)
get_filename_component(parent "${staging}" DIRECTORY)
if(NOT top STREQUAL CPACK_PACKAGE_FILE_NAME)
    message(FATAL_ERROR "cpack_sorted_archive.cmake: the staging folder ${staging} is not named "
                        "${CPACK_PACKAGE_FILE_NAME}")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${parent}" "${staging}/*")
list(SORT entries)
if(NOT entries)
    message(FATAL_ERROR "cpack_sorted_archive.cmake: nothing was installed into ${staging}")
endif()

set(archive "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.${CPACK_TARIH_ARCHIVE}")
file(REMOVE "${archive}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}"
                        "${CMAKE_COMMAND}" -E tar ${mode} "${archive}" --format=${format} -- ${entries}
                WORKING_DIRECTORY "${parent}"
                COMMAND_ERROR_IS_FATAL ANY)
# cpack copies it into the build folder.
set(CPACK_EXTERNAL_BUILT_PACKAGES "${archive}")
