#!/usr/bin/env bash
# Remakes the README's pictures of the tag browser (docs/browser.png at the editor's width on a
# 1920 x 1080 display, docs/browser-600.png at 600 pixels): builds the test program and paints
# the program's editor on a library of generated, tagged and rated audio files, under a virtual
# display. Needs xvfb-run (package xvfb). $SCREENSHOT_DIR replaces docs/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="${SCREENSHOT_DIR:-$here/docs}"

BUILD_TARGET=kestrelo_tests "$here/scripts/build.sh"
mkdir -p "$out"

KESTRELO_SCREENSHOT_DIR="$out" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/tests/kestrelo_tests" --gtest_filter='BrowserScreenshot.*'

echo "written: $out/browser.png $out/browser-600.png"
