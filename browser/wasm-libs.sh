#!/usr/bin/env bash
# Builds SDL2, SDL2_image/ttf/mixer, freetype and harfbuzz from Debian's sources as static wasm libraries.
# Usage: wasm-libs.sh CACHE_FOLDER. Installs into CACHE_FOLDER/prefix; a library whose stamp matches
# its Debian source version is kept, so a second run costs nothing.
set -euo pipefail

cache="$1"
src="$cache/src"
prefix="$cache/prefix"
work="$cache/build"
mkdir -p "$src" "$prefix" "$work"

# Emscripten finds Debian's acorn here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

jobs="$(nproc)"

# The version Debian serves for a source package, e.g. "2.26.5+dfsg-1".
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1
}

# Unpacks a Debian source package into $src (once) and prints its folder.
fetch() {
    local package="$1" version="$2" upstream folder
    upstream="${version%-*}"
    upstream="${upstream#*:}"
    folder="$src/$package-$upstream"
    if [ ! -d "$folder" ]; then
        echo "wasm libraries: fetching the source of $package $version" >&2
        (cd "$src" && apt-get source -qq "$package=$version" >&2)
    fi
    [ -d "$folder" ] || { echo "wasm libraries: no folder $folder after apt-get source" >&2; exit 1; }
    printf '%s\n' "$folder"
}

# build NAME DEBIAN_SOURCE_PACKAGE [cmake options...]: configure, build and install one library.
build() {
    local name="$1" package="$2"
    shift 2
    local version stamp folder
    version="$(source_version "$package")"
    [ -n "$version" ] || { echo "wasm libraries: no Debian source for $package (deb-src entries missing?)" >&2; exit 1; }
    stamp="$prefix/.built-$name"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then return 0; fi
    folder="$(fetch "$package" "$version")"
    echo "wasm libraries: building $name $version" >&2
    rm -rf "${work:?}/$name"
    emcmake cmake -S "$folder" -B "$work/$name" -G Ninja -Wno-dev \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$work/$name.configure.log" 2>&1 ||
        { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
    cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
        { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
    cmake --install "$work/$name" >>"$work/$name.build.log" 2>&1 ||
        { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
    printf '%s\n' "$version" >"$stamp"
}

# No threads anywhere: the page runs without SharedArrayBuffer.
build sdl2 libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

build freetype freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON

build harfbuzz harfbuzz \
    -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
# Its installed package asks for Threads::Threads (nothing defines it here) and names an include
# folder "/harfbuzz"; point it at the prefix instead.
for f in "$prefix"/lib/cmake/harfbuzz/*.cmake; do
    sed -i -e 's#Threads::Threads##g' -e "s#\"/harfbuzz\"#\"$prefix/include/harfbuzz\"#g" \
        -e "s#;/harfbuzz\"#;$prefix/include/harfbuzz\"#g" "$f"
done

build sdl2_ttf libsdl2-ttf \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF

# stb_image (PNG, JPEG) and nanosvg come inside the source; nothing is loaded at run time.
build sdl2_image libsdl2-image \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# Its installed package asks for libjpeg and libpng although stb_image stands in for both.
for f in "$prefix"/lib/cmake/SDL2_image/*.cmake; do
    sed -i -e 's/^\([[:space:]]*\)\(find_dependency(\(JPEG\|PNG\)\))/\1# stb_image instead: \2)/' "$f"
done

# stb_vorbis and dr_libs come inside the source: OGG, WAV, FLAC and MP3 without other libraries.
build sdl2_mixer libsdl2-mixer \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# The game's JSON library is header-only; a copy in the prefix keeps /usr/include off the wasm build.
if [ ! -f "$prefix/include/nlohmann/json.hpp" ] ||
    ! cmp -s /usr/include/nlohmann/json.hpp "$prefix/include/nlohmann/json.hpp"; then
    rm -rf "$prefix/include/nlohmann"
    cp -r /usr/include/nlohmann "$prefix/include/nlohmann"
fi
