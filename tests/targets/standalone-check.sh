#!/bin/sh
# Starts the standalone program as a user would the first time (fresh home and data folders,
# the shipped files installed) on the X server in $DISPLAY. Passes when its window shows and
# its library "Kestrelo/default.db" is created in the user folder, with the program still
# running a few seconds later.
#   standalone-check.sh PROGRAM SHIPPED_DATA_FOLDER
set -eu
program="$1"
shipped="$2"
scratch="$(mktemp -d)"
pid=""

finish() {
    status=$?
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
    exit "$status"
}
trap finish EXIT

fail() { echo "FAILED $*"; exit 1; }

export HOME="$scratch/home"
export MORV_USER_DATA_DIR="$scratch/user"
export MORV_COMMON_DATA_DIR="$scratch/common"
mkdir -p "$HOME" "$MORV_COMMON_DATA_DIR/Morv"
cp -R "$shipped/common/." "$MORV_COMMON_DATA_DIR/Morv/"

library="$MORV_USER_DATA_DIR/Morv/Kestrelo/default.db"

"$program" &
pid=$!

running() { kill -0 "$pid" 2>/dev/null; }

waited=0
while [ ! -s "$library" ]; do
    running || fail "the program ended before it created its library"
    [ "$waited" -ge 600 ] && fail "no library after 60 s"
    sleep 0.1
    waited=$((waited + 1))
done
echo "  ok   the library was created: $library"

waited=0
until xwininfo -root -tree | grep -q '"Kestrelo"'; do
    running || fail "the program ended before its window showed"
    [ "$waited" -ge 600 ] && fail "no window named Kestrelo after 60 s"
    sleep 0.1
    waited=$((waited + 1))
done
echo "  ok   the window shows"

sleep 3
running || fail "the program ended by itself"
echo "  ok   still running after 3 s"
