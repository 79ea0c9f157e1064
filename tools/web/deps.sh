#!/bin/sh
# Builds SDL2, SDL2_mixer (WAV and Ogg Vorbis through its bundled stb_vorbis),
# SDL2_ttf with FreeType and HarfBuzz (as Debian builds it for the desktop, so
# that texts come out pixel for pixel the same) for WebAssembly from Debian's
# source packages, into a
# prefix cached under ~/.cache/permoka/web-<key> and copied to build-web/deps/.
# The key covers the source versions, this script and the compiler, so a
# change of any of them builds afresh; a machine without the cache builds it.
#
# The libraries are compiled file by file, without their configure steps:
# SDL's CMake configure alone runs every check through emcc (minutes), while
# its sources already carry a configuration for emscripten.
#
# Usage: tools/web/deps.sh [BUILD_WEB_DIR]   (default: build-web in the tree)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-web}
jobs=${JOBS:-6}
cache=${PERMOKA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/permoka}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # Debian's emscripten needs it

need() { command -v "$1" >/dev/null 2>&1; }
if ! need emcc || ! need dpkg-source; then
    apt-get install -y --no-install-recommends emscripten dpkg-dev
fi

# Debian's sources through an apt configuration of our own: the system's
# sources list is never touched.
apt_dir=$cache/web-apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/src"
rm -f "$apt_dir/sources.list.d/"*
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        > "$apt_dir/sources.list.d/debian-src.sources"
else
    # The one-line format of older installations.
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list.d/debian-src.list"
fi
apt_opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$apt_dir/sources.list.d -o Dir::State::Lists=$apt_dir/lists"
packages="libsdl2 libsdl2-mixer libsdl2-ttf freetype harfbuzz"
fetch() {
    # shellcheck disable=SC2086
    (cd "$apt_dir/src" && apt-get $apt_opts source --download-only $packages)
}
have_all=yes
for p in $packages; do
    ls "$apt_dir/src/${p}_"*.dsc >/dev/null 2>&1 || have_all=no
done
if [ $have_all = no ]; then
    # shellcheck disable=SC2086
    apt-get $apt_opts update
    fetch
fi
dsc() { ls "$apt_dir/src/${1}_"*.dsc | sort -V | tail -n 1; }

key=$( { for p in $packages; do sha256sum < "$(dsc "$p")"; done
         sha256sum < "$0"; emcc --version | head -n 1; } | sha256sum | cut -c1-16)
prefix=$cache/web-$key

if [ ! -f "$prefix/.complete" ]; then
    work=$cache/web-work-$key
    rm -rf "$work" "$prefix"
    mkdir -p "$work" "$prefix/include/SDL2" "$prefix/lib"
    for p in $packages; do
        dpkg-source --no-check -x "$(dsc "$p")" "$work/$p" >/dev/null
    done
    cflags="-O2 -DNDEBUG"

    # Compiles every C file named on stdin into $obj/, in parallel.
    compile() {
        obj=$1; shift
        mkdir -p "$obj"
        # shellcheck disable=SC2016
        xargs -P "$jobs" -I{} sh -c 'src=$1; shift; emcc "$@" -c "$src" -o "$0/$(echo "$src" | tr / _).o" || exit 255' \
            "$obj" {} $cflags "$@"
    }
    archive() { emar rcs "$prefix/lib/$1" "$2"/*.o; }

    # SDL2: its own emscripten configuration (include/SDL_config_emscripten.h);
    # files of drivers it does not enable compile to nothing.
    s=$work/libsdl2
    (cd "$s/src" && ls ./*.c atomic/*.c audio/*.c audio/disk/*.c audio/dummy/*.c \
        audio/emscripten/*.c cpuinfo/*.c dynapi/*.c events/*.c file/*.c \
        filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c joystick/*.c \
        joystick/emscripten/*.c libm/*.c loadso/dlopen/*.c locale/*.c \
        locale/emscripten/*.c misc/*.c misc/emscripten/*.c power/*.c \
        power/emscripten/*.c render/*.c render/opengles2/*.c render/software/*.c \
        sensor/*.c sensor/dummy/*.c stdlib/*.c thread/*.c thread/generic/*.c \
        timer/*.c timer/unix/*.c video/*.c video/emscripten/*.c video/yuv2rgb/*.c) \
        | sed "s|^|$s/src/|" | compile "$work/o-sdl" -I"$s/include" -I"$s/src" \
            -Wno-deprecated-declarations
    archive libSDL2.a "$work/o-sdl"
    cp "$s"/include/*.h "$prefix/include/SDL2/"

    # FreeType: its usual module set, the ANSI system layer, its own zlib.
    # Curves are flattened the way x86-64 and arm64 do it (the DDA; without
    # SSE2 or arm64 FreeType picks bisection), so glyphs get the same coverage.
    f=$work/freetype
    sed -i 's/^    defined( _M_ARM64 )$/    defined( _M_ARM64 ) || defined( __EMSCRIPTEN__ )/' "$f/src/smooth/ftgrays.c"
    grep -q 'defined( __EMSCRIPTEN__ )' "$f/src/smooth/ftgrays.c"
    (cd "$f" && ls src/autofit/autofit.c src/base/ftbase.c src/base/ftbbox.c \
        src/base/ftbdf.c src/base/ftbitmap.c src/base/ftcid.c src/base/ftfstype.c \
        src/base/ftgasp.c src/base/ftglyph.c src/base/ftgxval.c src/base/ftinit.c \
        src/base/ftmm.c src/base/ftotval.c src/base/ftpatent.c src/base/ftpfr.c \
        src/base/ftstroke.c src/base/ftsynth.c src/base/fttype1.c src/base/ftwinfnt.c \
        src/base/ftsystem.c src/base/ftdebug.c src/bdf/bdf.c src/bzip2/ftbzip2.c \
        src/cache/ftcache.c src/cff/cff.c src/cid/type1cid.c src/gzip/ftgzip.c \
        src/lzw/ftlzw.c src/pcf/pcf.c src/pfr/pfr.c src/psaux/psaux.c \
        src/pshinter/pshinter.c src/psnames/psnames.c src/raster/raster.c \
        src/sdf/sdf.c src/sfnt/sfnt.c src/smooth/smooth.c src/svg/svg.c \
        src/truetype/truetype.c src/type1/type1.c src/type42/type42.c \
        src/winfonts/winfnt.c) \
        | sed "s|^|$f/|" | compile "$work/o-ft" -DFT2_BUILD_LIBRARY -I"$f/include"
    archive libfreetype.a "$work/o-ft"
    mkdir -p "$prefix/include/freetype2"
    cp -r "$f/include/freetype" "$f/include/ft2build.h" "$prefix/include/freetype2/"

    # SDL2_mixer: WAV and Ogg Vorbis (bundled stb_vorbis) only.
    m=$work/libsdl2-mixer
    (cd "$m/src" && ls ./*.c codecs/*.c) | sed "s|^|$m/src/|" \
        | compile "$work/o-mix" -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB \
            -I"$m/include" -I"$m/src" -I"$m/src/codecs" -I"$prefix/include/SDL2"
    archive libSDL2_mixer.a "$work/o-mix"
    cp "$m/include/SDL_mixer.h" "$prefix/include/SDL2/"

    # HarfBuzz over FreeType, single-threaded: the files its amalgamation names,
    # for size (HB_LEAN leaves out what shaping does not need; -Os after -O2).
    h=$work/harfbuzz
    sed -n 's/^#include "\(hb-.*\.cc\)"$/\1/p' "$h/src/harfbuzz.cc" | sed "s|^|$h/src/|" \
        | compile "$work/o-hb" -Os -std=c++11 -fno-exceptions -fno-rtti -DHB_NO_MT -DHB_LEAN -DHAVE_FREETYPE=1 \
            -I"$h/src" -I"$prefix/include/freetype2"
    archive libharfbuzz.a "$work/o-hb"
    mkdir -p "$prefix/include/harfbuzz"
    cp "$h"/src/hb*.h "$prefix/include/harfbuzz/"

    # SDL2_ttf over FreeType and HarfBuzz.
    t=$work/libsdl2-ttf
    echo "$t/SDL_ttf.c" | compile "$work/o-ttf" -DTTF_USE_HARFBUZZ=1 \
        -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz"
    archive libSDL2_ttf.a "$work/o-ttf"
    cp "$t/SDL_ttf.h" "$prefix/include/SDL2/"

    mkdir -p "$prefix/licences"
    for p in $packages; do cp "$work/$p/debian/copyright" "$prefix/licences/$p.copyright"; done
    for p in $packages; do basename "$(dsc "$p")" .dsc; done > "$prefix/versions.txt"
    rm -rf "$work"
    touch "$prefix/.complete"
fi

mkdir -p "$out"
rm -rf "$out/deps.tmp"
cp -r "$prefix" "$out/deps.tmp"
rm -rf "$out/deps"
mv "$out/deps.tmp" "$out/deps"
echo "web deps: $out/deps (cache $prefix)"
