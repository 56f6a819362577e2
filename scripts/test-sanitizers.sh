#!/usr/bin/env bash
# Builds the tests (Debug) with AddressSanitizer + UndefinedBehaviorSanitizer, and again with
# ThreadSanitizer, and runs them. Each configuration has its own build folder, so JUCE is
# compiled once per configuration (and ccache keeps that across runs).
#   scripts/test-sanitizers.sh            both configurations
#   scripts/test-sanitizers.sh address    only ASan + UBSan
#   scripts/test-sanitizers.sh thread     only TSan
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
which="${1:-all}"

"$here/scripts/install-deps.sh"

# The whole-program sessions (label e2e) drive the Release program through the X server with
# waits sized for it; under a Debug sanitizer build they measure the machine, not the program,
# so they run in the Release suite only. Everything they reach is also run here by unit tests.
run_tests() {
    if ! (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --output-on-failure --timeout 600 --parallel "$(nproc)" -LE e2e); then
        "$here/scripts/failure-digest.sh" "$1"
        exit 8
    fi
}

if [ "$which" = all ] || [ "$which" = address ]; then
    dir="${ASAN_BUILD_DIR:-$here/build-asan}"
    BUILD_DIR="$dir" BUILD_TYPE=Debug "$here/scripts/build.sh" -DKESTRELO_SANITIZE="address;undefined"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run_tests "$dir"
fi

if [ "$which" = all ] || [ "$which" = thread ]; then
    dir="${TSAN_BUILD_DIR:-$here/build-tsan}"
    BUILD_DIR="$dir" BUILD_TYPE=Debug "$here/scripts/build.sh" -DKESTRELO_SANITIZE="thread"
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp" \
        run_tests "$dir"
fi
