#!/bin/sh
# The wine prefix that Node's Windows build runs in for the npm package's
# tests: the wine tests' throwaway prefix (tests/wine/wine_prefix.sh), told
# that node.exe runs on Windows 10, below which Node.js refuses to start.
#   wine_node_prefix.sh create|remove FOLDER   (the environment as wine_prefix.sh asks)
set -eu
here=$(dirname "$0")
sh "$here/../wine/wine_prefix.sh" "$1" "$2"
if [ "$1" = create ]; then
    wine reg add 'HKCU\Software\Wine\AppDefaults\node.exe' \
        /v Version /d win10 /f </dev/null >/dev/null 2>&1
    echo "node.exe runs as on Windows 10 in $WINEPREFIX"
fi
