#!/usr/bin/env bash
# Sets up a fresh machine, builds Kestrelo and starts the standalone program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
"$here/scripts/install-data.sh"

exec "${BUILD_DIR:-$here/build}/Kestrelo_artefacts/Release/Standalone/Kestrelo" "$@"
