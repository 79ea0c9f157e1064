#!/usr/bin/env bash
# Draws the screenshots in docs/ (the README's and the AppStream metadata's)
# with permoka-sim from a build, and packs them small with ImageMagick.
#
#   packaging/screenshots.sh [BUILDDIR]     (default: build/)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
sim="$build/tools/sim/permoka-sim"
command -v convert > /dev/null || { echo "screenshots.sh: needs convert (package imagemagick)" >&2; exit 1; }
[ -x "$sim" ] || { echo "screenshots.sh: no $sim; build first (./test.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs"

# name, frame to keep, then the sim's options for the run
shoot() {
    local name="$1" frame="$2"
    shift 2
    "$sim" --data "$build/data" --save "$work/savedata.bin" --frames "$((frame + 1))" \
           --shot "$frame:$work/$name.bmp" "$@" > /dev/null
    convert "$work/$name.bmp" -alpha off -strip -define png:compression-level=9 "$top/docs/$name.png"
    echo "docs/$name.png: $(stat -c %s "$top/docs/$name.png") bytes"
}
shoot screenshot 1800 --start 0 --players 2 --chars 0,1 --random-input 7 --invincible
shoot screenshot-title 190
shoot screenshot-volcano 890 --start 8 --players 1 --chars 2 --random-input 5 --invincible
