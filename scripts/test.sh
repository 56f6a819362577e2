#!/usr/bin/env bash
# Sets up a fresh machine, builds Kestrelo with its tests and runs them all. Tests that open
# windows run under a virtual X server.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

"$here/scripts/install-deps.sh"
BUILD_DIR="$build" "$here/scripts/build.sh"

cd "$build"
if ! xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure --parallel "$(nproc)" -LE e2e "$@"; then
    "$here/scripts/failure-digest.sh" "$build"
    exit 8
fi

# The whole-program sessions drive the real program through the X server, one at a time, each
# on its own display.
if ! ctest --output-on-failure -L e2e "$@"; then
    "$here/scripts/failure-digest.sh" "$build"
    exit 8
fi
