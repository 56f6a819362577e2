#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Kestrelo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git patch
    juce-modules-source
    libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    libflac-dev libvorbis-dev libogg-dev
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libgl-dev libx11-dev libxext-dev
    libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libcurl4-openssl-dev
    libgtk-3-dev libjpeg-dev libpng-dev zlib1g-dev
    xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
