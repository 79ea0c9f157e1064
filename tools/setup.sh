#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not installed yet
# (apt-get as root, through sudo otherwise), then configures and builds.
#
#   tools/setup.sh           the packages of tools/debian-packages.txt and
#                            tools/debian-packages-tests.txt; builds everything,
#                            the tests included, into build/ (./test.sh)
#   tools/setup.sh --game    only tools/debian-packages.txt; builds only the game
#                            and its data into build-play/, without the tests,
#                            and prints nothing when nothing changed (./play.sh)
#
# Either build writes the generated data beside the game (build/data/,
# build-play/data/). PERMOKA_BUILD_TYPE and PERMOKA_SANITIZE override the
# build type and the sanitizers.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

game_only=0
case "${1:-}" in
    "") ;;
    --game) game_only=1 ;;
    *) echo "usage: tools/setup.sh [--game]" >&2; exit 2 ;;
esac

lists=(tools/debian-packages.txt)
[ "$game_only" -eq 1 ] || lists+=(tools/debian-packages-tests.txt)
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | grep -v '^\s*$')
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

if [ "$game_only" -eq 0 ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE="${PERMOKA_BUILD_TYPE:-RelWithDebInfo}" \
          -DPERMOKA_SANITIZE="${PERMOKA_SANITIZE:-OFF}" > /dev/null
    cmake --build build -j "$(nproc)"
    exit 0
fi

# The player's build: configured once (the build itself reconfigures when a
# CMakeLists.txt changes), then only the game and the data it depends on.
dir=build-play
if [ ! -f "$dir/CMakeCache.txt" ] || { [ ! -f "$dir/Makefile" ] && [ ! -f "$dir/build.ninja" ]; }; then
    echo "Building the game in $dir/ (the first time takes a minute or two)"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${PERMOKA_BUILD_TYPE:-Release}" \
          -DPERMOKA_SANITIZE="${PERMOKA_SANITIZE:-OFF}" -DPERMOKA_TESTS=OFF > /dev/null
fi
# Only what is being rebuilt is shown; the full output is kept in build.log.
log="$dir/build.log"
set +e
cmake --build "$dir" --target permoka -j "$(nproc)" 2>&1 | tee "$log" |
    grep --line-buffered -v -E 'Built target|^Consolidate compiler generated dependencies'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "The build failed (status $status); the whole output is in $log." >&2
    exit "$status"
fi
