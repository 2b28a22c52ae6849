#!/bin/sh
# Keeps one wine process alive while the console tests run, so that wine's
# server and services stay up and each case starts in a fraction of a second
# rather than in about five.
#   wine_keeper.sh start DIRECTORY   starts it (WINEPREFIX names the prefix)
#   wine_keeper.sh stop DIRECTORY    ends it
# The keeper is a cmd.exe that waits on a fifo for a line. It ends at the
# latest after an hour, and with the prefix's server when that is killed.
set -eu
action=$1
directory=$2
fifo=$directory/keeper.fifo
pidfile=$directory/keeper.pid
export WINEDEBUG=-all

case "$action" in
start)
    mkdir -p "$directory"
    rm -f "$fifo"
    mkfifo "$fifo"
    # The fifo is open for writing in the keeper too, so it never reads an end.
    # shellcheck disable=SC2016 # $1 is the keeper shell's own argument
    setsid sh -c 'exec 3<>"$1"; exec timeout 3600 wine cmd.exe <&3 3>&-' keeper "$fifo" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    # Returns once the server and the services are up.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    echo "wine keeper running: $(cat "$pidfile")"
    ;;
stop)
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        printf 'exit\r\n' >"$fifo" &
        writer=$!
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid"
        fi
        kill "$writer" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    rm -f "$fifo"
    ;;
*)
    echo "usage: $0 start|stop DIRECTORY" >&2
    exit 2
    ;;
esac
