#!/bin/sh
# Creates or removes the throwaway wine prefix that the wine tests share,
# with what wine makes beside it, all in one folder of the build
# (tests/wine/CMakeLists.txt): the prefix, FOLDER/prefix; FOLDER/tmp, where
# Debian's wine makes its server's folder (TMPDIR); and FOLDER/home, a home
# that is to stay empty. The environment must name them so.
#   wine_prefix.sh create FOLDER   a fresh prefix, an empty home and tmp (old ones are removed)
#   wine_prefix.sh remove FOLDER   stops its wine server, checks that wine made nothing in
#                                  the home and no server folder in /tmp, and removes them
set -eu
action=${1:-}
folder=${2:?usage: wine_prefix.sh create|remove FOLDER}
prefix=$folder/prefix
temporary=$folder/tmp
home=$folder/home
if [ "${WINEPREFIX:-}" != "$prefix" ] || [ "${TMPDIR:-}" != "$temporary" ] || [ "${HOME:-}" != "$home" ]; then
    echo "wine_prefix.sh: run it with WINEPREFIX=$prefix TMPDIR=$temporary HOME=$home" >&2
    exit 2
fi

# The server's folder is named for the prefix's device and inode. Wine
# makes it in /tmp/.wine-<uid>/, or, as Debian's does, in a folder
# <TMPDIR>/wine-XXXXXX/ whose name it keeps in the prefix.
serverFolders() {
    key=$(stat -c '%d %i' "$prefix" | awk '{printf "server-%x-%x", $1, $2}')
    for candidate in "/tmp/.wine-$(id -u)/$key" /tmp/wine-*/"$key"; do
        if [ -d "$candidate" ]; then
            echo "$candidate"
        fi
    done
}

removeAll() {
    if [ -d "$prefix" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    rm -rf "$prefix" "$temporary" "$home"
}

case "$action" in
create)
    removeAll
    mkdir -p "$prefix" "$temporary" "$home"
    wineboot -i
    # A copy of the program under this name sees a Windows outside the NT
    # family, so its closing pause falls back to command.com.
    wine reg add 'HKCU\Software\Wine\AppDefaults\tarih_sorgu_9x.exe' /v Version /d win98 /f >/dev/null
    wineserver -w
    # A server that stays up while the tests run (and for a minute after the
    # last program ends), with wine's own services started beside it, all on
    # /dev/null. Otherwise every run starts them anew, and they hold the
    # test's output pipe open until they give up, seconds later.
    wineserver -p60 </dev/null >/dev/null 2>&1
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    echo "wine prefix ready: $prefix"
    ;;
remove)
    status=0
    if [ -d "$prefix" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        outside=$(serverFolders)
        if [ -n "$outside" ]; then
            echo "wine made its server's folder outside the build folder:" >&2
            echo "$outside" >&2
            for leaked in $outside; do
                rm -rf "$leaked"
                rmdir "$(dirname "$leaked")" 2>/dev/null || true
            done
            status=1
        fi
    fi
    if [ -d "$home" ] && [ -n "$(ls -A "$home")" ]; then
        echo "wine made files in the home, which would have been the user's:" >&2
        (cd "$home" && find . -mindepth 1 | sort) >&2
        status=1
    fi
    removeAll
    exit "$status"
    ;;
*)
    echo "usage: $0 create|remove FOLDER" >&2
    exit 2
    ;;
esac
