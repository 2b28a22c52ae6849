# Installs npm packages as package-lock.json pins them: the page's, and
# the page's benchmark's (bench/web/run).
#
#   cmake -D npm=<npm> [-D what=<whose packages>] [-D install_seconds=<s>]
#         -P npm_ci.cmake      (in the folder of the copies of package.json
#                               and its lock file)
#
# It says first that it fetches from the npm registry, which may take a
# while. A request that has no answer for 20 s is given up (npm's own limit
# is 5 minutes), tried once more, and the whole install is given up after
# install_seconds, 120 unless given: a registry that is slow or does not
# answer fails with an error that says so, instead of holding the build
# without a word.
set(request_seconds 20)
if(NOT install_seconds)
    set(install_seconds 120)
endif()
if(NOT what)
    set(what "the page's npm packages")
endif()

execute_process(COMMAND "${npm}" config get registry
    OUTPUT_VARIABLE registry OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET TIMEOUT 20)
if(NOT registry)
    set(registry "the npm registry")
endif()
message(STATUS "Fetching ${what} from ${registry} (npm ci); "
               "giving up after ${install_seconds} s")

# The tests and the benchmark drive the system's browsers: puppeteer
# fetches none.
set(ENV{PUPPETEER_SKIP_DOWNLOAD} 1)
math(EXPR request_milliseconds "${request_seconds} * 1000")
execute_process(COMMAND "${npm}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
                        --fetch-timeout=${request_milliseconds} --fetch-retries=1
                        --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=10000
    RESULT_VARIABLE result TIMEOUT ${install_seconds})
if(result MATCHES "timeout")
    message(FATAL_ERROR "npm ci did not finish within ${install_seconds} s: ${registry} "
                        "answers too slowly or not at all, and ${what} are not installed")
elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci could not install ${what} from ${registry} "
                        "(${result}); npm says why above")
endif()
