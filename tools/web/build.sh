#!/usr/bin/env bash
# Builds the game for the browser: installs what it needs (apt-get, and the
# test's npm packages from tools/web/package-lock.json), builds the web
# libraries once (tools/web/deps.sh, cached), the native data generator and
# sim, then the site into build-web/site/ and the node sim into build-web/sim/.
#
# usage: tools/web/build.sh        (then tools/web/serve.sh)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$top/build-web"
jobs="${JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # Debian's emscripten needs it
cd "$top"

# Debian packages: the desktop build's (for the data generator and the native
# sim), then the web's own, each only when missing.
missing=()
while read -r package; do
    case "$package" in ''|'#'*) continue ;; esac
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done < <(cat tools/debian-packages.txt tools/web/debian-packages.txt)
# node and npm may come from elsewhere (a newer Node.js): only asked for when absent.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS="$jobs" tools/web/deps.sh "$web"

# Native: the data generator writes the data, the sim is the reference the tests compare with.
cmake -S . -B "$web/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPERMOKA_TESTS=OFF > /dev/null
cmake --build "$web/native" -j "$jobs" --target permoka_data permoka-sim > "$web/native.log" \
    || { tail -n 30 "$web/native.log"; exit 1; }
data="$web/native/data"

# WebAssembly: the sim for node and the game for the page.
emcmake cmake -S . -B "$web/cmake" -DCMAKE_BUILD_TYPE=Release -DPERMOKA_WEB_DEPS="$web/deps" > /dev/null
cmake --build "$web/cmake" -j "$jobs" --target permoka-sim permoka-web > "$web/wasm.log" \
    || { tail -n 30 "$web/wasm.log"; exit 1; }
mkdir -p "$web/sim"
cp "$web/cmake/permoka-sim.js" "$web/cmake/permoka-sim.wasm" "$web/sim/"

# The site: the page, the program, one data package, the music as Ogg Vorbis.
site="$web/site"
stage="$web/site-data"
rm -rf "$site.new" "$stage"
mkdir -p "$site.new/bgm" "$stage/font"
cp tools/web/index.html "$web/cmake/permoka.js" "$web/cmake/permoka.wasm" "$site.new/"
cp -r "$data/img" "$data/bin" "$data/se" "$stage/"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
cp "$font" "$stage/font/ipag.ttf"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$stage/font/COPYING.IPAGothic.txt"
# The licences of what the page carries: the font and the libraries.
mkdir -p "$site.new/licences"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site.new/licences/IPAGothic.txt"
for f in "$web/deps/licences/"*.copyright; do cp "$f" "$site.new/licences/$(basename "$f" .copyright).txt"; done
node tools/web/pack.js "$site.new" data "$stage" img bin se font
# Encoding is the slow part: a track is made again only when its WAV changed.
# Quality 1 keeps the stereo tracks small enough for the whole site to stay
# under 10 MB served.
mkdir -p "$web/ogg-q1"
for wav in "$data"/bgm/*.wav; do
    ogg="$web/ogg-q1/$(basename "${wav%.wav}").ogg"
    if [ ! -f "$ogg" ] || [ "$wav" -nt "$ogg" ]; then
        oggenc -Q -q 1 -o "$ogg.tmp" "$wav" && mv "$ogg.tmp" "$ogg"
    fi
    cp "$ogg" "$site.new/bgm/"
done
node tools/web/compress.js "$site.new" "$web/compressed"
rm -rf "$site" "$stage"
mv "$site.new" "$site"

# The browser test's packages, exactly as locked.
if [ ! -d "$web/npm/node_modules/puppeteer-core" ] || ! cmp -s tools/web/package-lock.json "$web/npm/package-lock.json"; then
    mkdir -p "$web/npm"
    cp tools/web/package.json tools/web/package-lock.json "$web/npm/"
    (cd "$web/npm" && npm ci --no-audit --no-fund --ignore-scripts > "$web/npm.log" 2>&1) \
        || { tail -n 20 "$web/npm.log"; exit 1; }
fi

echo "site: $site ($(du -sh --apparent-size "$site" | cut -f1) on disk)"
echo "node sim: $web/sim/permoka-sim.js"
echo "play: tools/web/serve.sh"
