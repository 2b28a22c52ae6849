# The environment that wine runs in for the tests: a throwaway prefix, and
# all that wine makes beside it, in one folder of the build, which
# wine_prefix.sh creates and removes (and checks that wine left nothing
# outside it).
#
#   wine_environment(<variable> <folder>)
#
# sets <variable> to the list for a test's ENVIRONMENT: the prefix
# <folder>/prefix; TMPDIR <folder>/tmp, where Debian's wine makes its
# server's folder; HOME, and the XDG folders below it, <folder>/home, which
# is to stay empty. Wine is offered no browser or .NET run-time to install,
# which nothing here needs, and makes no menu entries.
function(wine_environment variable folder)
    set(${variable}
        WINEPREFIX=${folder}/prefix WINEDEBUG=-all
        WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
        TMPDIR=${folder}/tmp
        HOME=${folder}/home XDG_CONFIG_HOME=${folder}/home/.config
        XDG_DATA_HOME=${folder}/home/.local/share XDG_CACHE_HOME=${folder}/home/.cache
        PARENT_SCOPE)
endfunction()
