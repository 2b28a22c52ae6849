#!/bin/sh
# Creates or removes the throwaway wine prefix that the wine tests share.
#   wine_prefix.sh create DIRECTORY   a fresh prefix (any old one is removed)
#   wine_prefix.sh remove DIRECTORY   stops its wine server and removes it
set -eu
action=$1
WINEPREFIX=$2
export WINEPREFIX
export WINEDEBUG=-all
# No offer to install the browser and .NET runtimes: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
create)
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    mkdir -p "$WINEPREFIX"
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
    echo "wine prefix ready: $WINEPREFIX"
    ;;
remove)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
*)
    echo "usage: $0 create|remove DIRECTORY" >&2
    exit 2
    ;;
esac
