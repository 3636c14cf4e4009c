#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need; a no-op when all are present.
#   tools/deps.sh          the game, its tests and benchmarks
#   tools/deps.sh fuzz     those and clang with libFuzzer, for tools/fuzz only
#   tools/deps.sh window   those and a virtual X display with a key sender, for tools/window-shots only
#   tools/deps.sh music    those and the synthesiser, SoundFont and OGG encoder of tools/music/render.py
#   tools/deps.sh curve    those and matplotlib, for the plot of tools/level-curve only
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    nlohmann-json3-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the download tests' loopback HTTPS server and its certificate
    python3 openssl
    fonts-dejavu-core fonts-ipafont-gothic
    desktop-file-utils appstream
)

# libFuzzer and the sanitizer runtimes ship with Debian's clang runtime package.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
if [ "${1:-}" = fuzz ]; then
    PACKAGES+=("${FUZZ_PACKAGES[@]}")
fi
if [ "${1:-}" = window ]; then
    PACKAGES+=(xvfb xdotool)
fi
# The music is committed as OGG: only re-rendering it needs these (the SoundFont alone is 140 MB).
if [ "${1:-}" = music ]; then
    PACKAGES+=(fluidsynth fluid-soundfont-gm vorbis-tools python3)
fi
if [ "${1:-}" = curve ]; then
    PACKAGES+=(python3-matplotlib)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq >&2
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
