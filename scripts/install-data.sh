#!/usr/bin/env bash
# Copies the files that ship with Kestrelo (help texts, default tags, translations,
# settings) from data/ into the common data folder, without replacing what is there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
root="${MORV_COMMON_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}}"
target="$root/Morv"

mkdir -p "$target"
cd "$here/data/common"
find . -type d -exec mkdir -p "$target/{}" \;
find . -type f | while read -r f; do
    [ -e "$target/$f" ] || cp "$f" "$target/$f"
done
