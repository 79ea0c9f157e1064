#!/usr/bin/env bash
# Builds the game's libraries for 64-bit Windows from Debian's source packages:
# SDL2, FreeType (static, inside SDL2_ttf), SDL2_ttf and SDL2_mixer (WAV only).
# The prefix is built once into ~/.cache/permoka/windows-<key>, the key naming
# the source versions, the compiler and the flags, and linked as
# build-windows/deps. A machine without the cache builds it (a few minutes).
#
#   tools/windows/deps.sh            prints nothing but progress; ends with the prefix
#   PERMOKA_JOBS=N                   build jobs (default 6)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${PERMOKA_JOBS:-6}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/permoka"
out="$top/build-windows"
mingw=x86_64-w64-mingw32
toolchain="$top/tools/windows/mingw64.cmake"
packages=(libsdl2 libsdl2-mixer libsdl2-ttf freetype)
flags="-O2 -g0"

command -v $mingw-gcc-posix > /dev/null || { echo "deps.sh: $mingw-gcc-posix is missing (tools/windows/build.sh installs it)" >&2; exit 1; }

# Debian's sources through an apt configuration of our own: the system's
# sources list is never changed. The lists are fetched once and kept, so the
# versions stay put until the cache is removed.
apt_dir="$cache/windows-apt"
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.d"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
if [ ! -e "$apt_dir/lists/.fetched" ]; then
    mkdir -p "$apt_dir/sources.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    for list in /etc/apt/sources.list.d/*.sources; do
        sed 's/^Types: deb$/Types: deb-src/' "$list" > "$apt_dir/sources.d/$(basename "$list")"
    done
    echo "deps.sh: fetching Debian's source lists"
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/lists/.fetched"
fi
versions=""
for package in "${packages[@]}"; do
    version="$(apt-cache "${apt_opts[@]}" showsrc "$package" | awk '/^Version:/ { print $2; exit }')"
    [ -n "$version" ] || { echo "deps.sh: no source package $package" >&2; exit 1; }
    versions+="$package=$version "
done
compiler="$($mingw-gcc-posix --version | head -1)"
key="$(printf '%s\n' "$versions" "$compiler" "$flags" "$(cat "$0" "$toolchain")" | sha256sum | cut -c1-16)"
prefix="$cache/windows-$key"

if [ ! -e "$prefix/.complete" ]; then
    work="$cache/windows-work-$key"
    rm -rf "$work" "$prefix"
    mkdir -p "$work/src"
    (
        cd "$work/src"
        for entry in $versions; do
            echo "deps.sh: source $entry"
            apt-get "${apt_opts[@]}" source -qq --download-only "$entry" > /dev/null 2>&1
        done
        for dsc in *.dsc; do dpkg-source -x "$dsc" > /dev/null 2>&1 || { echo "deps.sh: could not unpack $dsc" >&2; exit 1; }; done
    )
    src_of() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
    common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix"
            -DPERMOKA_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
    build() {  # name source-dir cmake-options...
        local name="$1" source="$2"; shift 2
        echo "deps.sh: building $name"
        cmake -S "$source" -B "$work/build-$name" "${common[@]}" "$@" > "$work/$name.log" 2>&1 &&
            cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 &&
            cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
            { echo "deps.sh: $name failed; see $work/$name.log" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
    }
    build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    build freetype "$(src_of freetype)" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
    build sdl2-ttf "$(src_of libsdl2-ttf)" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    build sdl2-mixer "$(src_of libsdl2-mixer)" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF
    # The licence texts travel with the DLLs.
    mkdir -p "$prefix/licenses"
    cp "$(src_of libsdl2)/LICENSE.txt" "$prefix/licenses/SDL2.txt"
    cp "$(src_of libsdl2-ttf)/LICENSE.txt" "$prefix/licenses/SDL2_ttf.txt"
    cp "$(src_of libsdl2-mixer)/LICENSE.txt" "$prefix/licenses/SDL2_mixer.txt"
    cp "$(src_of freetype)/docs/FTL.TXT" "$prefix/licenses/FreeType-FTL.txt"
    printf '%s\n' $versions > "$prefix/versions.txt"
    touch "$prefix/.complete"
    rm -rf "$work"
fi

mkdir -p "$out"
ln -sfn "$prefix" "$out/deps"
echo "$prefix"
