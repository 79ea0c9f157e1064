#!/usr/bin/env bash
# The Windows build, cross-compiled here: installs the toolchain and wine,
# builds the libraries once (tools/windows/deps.sh), writes the data with the
# native generator (its files are the same bytes on every system), builds the
# game, the sim and the tests for Windows, and packs
# build-windows/permoka-VERSION-windows-x64.zip.
#
#   tools/windows/build.sh        everything under build-windows/
#   PERMOKA_JOBS=N                build jobs (default 6)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${PERMOKA_JOBS:-6}"
out="$top/build-windows"
cd "$top"

# The toolchain, wine for the tests and the data generator's needs.
wanted=(g++-mingw-w64-x86-64-posix wine wine64 zip fonts-ipafont-gothic)
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "build.sh: installing ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

prefix="$(PERMOKA_JOBS="$jobs" tools/windows/deps.sh | tail -1)"

# The data, from the native generator in a build of its own (with the native
# sim, whose pictures tools/windows/test.sh holds the game to, and the relay
# its online tests play through).
echo "build.sh: the data (native generator)"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DPERMOKA_TESTS=OFF > "$out/host.log" 2>&1 ||
    { cat "$out/host.log" >&2; exit 1; }
cmake --build "$out/host" -j "$jobs" --target permoka_data permoka-sim permoka-relay >> "$out/host.log" 2>&1 ||
    { tail -30 "$out/host.log" >&2; exit 1; }

echo "build.sh: the game, the sim and the tests for Windows"
cmake -S . -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/tools/windows/mingw64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DPERMOKA_WINDOWS_PREFIX="$prefix" -DPERMOKA_HOST_DATA_DIR="$out/host/data" \
      > "$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }
# The tests are listed at build time by running them, under wine: the wine
# prefix is made first, once, or parallel first runs race to make it.
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$out/wine}"
export WINEDLLOVERRIDES="winealsa.drv=d;winepulse.drv=d;mscoree=d;mshtml=d"
if [ ! -e "$WINEPREFIX/.permoka-ready" ]; then
    echo "build.sh: making the wine prefix $WINEPREFIX"
    wineboot -i > "$out/wineboot.log" 2>&1
    wineserver -w
    touch "$WINEPREFIX/.permoka-ready"
fi
cmake --build "$out/build" -j "$jobs" >> "$out/build.log" 2>&1 || { grep -E 'error|FAILED' "$out/build.log" | head -30 >&2; exit 1; }

# The zip: what a player unpacks and runs.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")"
name="permoka-$version-windows-x64"
stage="$out/stage/$name"
rm -rf "$out/stage"
mkdir -p "$stage/licenses"
x86_64-w64-mingw32-strip -o "$stage/permoka.exe" "$out/build/permoka.exe"
cp "$prefix"/bin/SDL2.dll "$prefix"/bin/SDL2_ttf.dll "$prefix"/bin/SDL2_mixer.dll "$stage/"
cp -r "$out/build/data" "$stage/data"
rm -f "$stage/data/.generated"
cp "$prefix/licenses/"*.txt "$stage/licenses/"
# The font's licence, as Debian ships it with the font.
# (the paragraph that starts with "License: IPA-1", not the line of that name under "Files:")
awk 'prev == "" && /^License: IPA-1/ { on = 1; prev = $0; next } on && /^[^ ]/ { exit } on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print } { prev = $0 }' \
    /usr/share/doc/fonts-ipafont-gothic/copyright > "$stage/licenses/IPA_Font_License_Agreement_v1.0.txt"
cp /usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont*.txt "$stage/licenses/" 2> /dev/null || true
if [ -f "$top/LICENSE" ]; then
    cp "$top/LICENSE" "$stage/licenses/permoka.txt"
else
    echo "build.sh: warning: $top/LICENSE is missing, so the zip carries no licence of the game's own" >&2
fi
sed "s/@VERSION@/$version/" tools/windows/README.txt.in > "$stage/README.txt"
# Windows' own editors want CRLF in a text file a player opens.
for text in "$stage/README.txt" "$stage/licenses/"*.txt; do sed -i 's/\r*$/\r/' "$text"; done
rm -f "$out/$name.zip"
(cd "$out/stage" && zip -qr -X "$out/$name.zip" "$name")
echo "build.sh: $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB)"
