# Makes the web package: cmake -D name=<folder> -D zip=<file> -D source=<checkout>
# -D "files=<file>;..." -P web_zip.cmake. The files go into one folder,
# <name>/, each with mode rw-r--r-- (LICENSE as LICENSE.txt), in the order
# of their names, all dated at SOURCE_DATE_EPOCH, or else at the last
# commit of the checkout. The zip's times are written in UTC.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${source}"
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0 OR NOT commit_time MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no SOURCE_DATE_EPOCH, and no commit in ${source} to date the package")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()

get_filename_component(output_directory "${zip}" DIRECTORY)
set(staging "${output_directory}/package-staging")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}/${name}")
set(entries)
foreach(file IN LISTS files)
    get_filename_component(entry "${file}" NAME)
    if(entry STREQUAL "LICENSE")
        set(entry LICENSE.txt)
    endif()
    file(COPY_FILE "${file}" "${staging}/${name}/${entry}")
    file(CHMOD "${staging}/${name}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND entries "${name}/${entry}")
endforeach()
list(SORT entries)
file(REMOVE "${zip}")
# With SOURCE_DATE_EPOCH, and no --mtime, every time an entry carries is
# that one: --mtime would leave the files' own access and change times in.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}"
                        "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${entries}
                WORKING_DIRECTORY "${staging}" RESULT_VARIABLE failed)
file(REMOVE_RECURSE "${staging}")
if(failed)
    message(FATAL_ERROR "the web package could not be made")
endif()
