#!/usr/bin/env bash
# Configures and builds Kestrelo (Release) into build/ or the folder given as $BUILD_DIR.
# $BUILD_TYPE, $BUILD_JOBS and $BUILD_TARGET (default: everything) change what is built; further
# arguments go to cmake.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

export CCACHE_BASEDIR="$here"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@"
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}" "${target[@]}"
