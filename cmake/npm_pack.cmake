# Makes the npm package's tarball from the Node.js form of the program:
#
#   cmake -D npm=<npm> -D program=<tarih_sorgu.js> -D manifest=<package.json>
#         -D source=<source tree> -D staging=<folder> -D destination=<folder>
#         -D tarball=<tarih-sorgu-<version>.tgz> -P npm_pack.cmake
#
# The package's folder is made anew in the staging folder with exactly the
# files that the package holds, the program with its run bit, and npm pack
# makes the tarball of it in the destination. npm gives every entry the
# same time and owner, so the same files make the same tarball.
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}" "${destination}")
file(COPY "${manifest}" DESTINATION "${staging}")
file(COPY "${source}/packaging/npm/README.md" "${source}/LICENSE" DESTINATION "${staging}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${program}" DESTINATION "${staging}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
file(REMOVE "${tarball}")

# Nothing is fetched, and npm asks the registry for no news of itself.
set(ENV{npm_config_update_notifier} false)
execute_process(COMMAND "${npm}" pack --pack-destination "${destination}" --ignore-scripts
                        --loglevel=error --json
    WORKING_DIRECTORY "${staging}"
    OUTPUT_VARIABLE packed RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0 OR NOT EXISTS "${tarball}")
    message(FATAL_ERROR "npm pack did not make ${tarball} (${result}):\n${packed}")
endif()
