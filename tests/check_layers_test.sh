#!/usr/bin/env bash
# tools/check_layers.sh against a small tree with one offence of each kind:
# it must fail and name every one, and pass the tree once they are gone.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check="$top/tools/check_layers.sh"
fixture="$top/tests/layers_fixture/src"
status=0

out="$("$check" "$fixture" 2>&1)"
code=$?
[ "$code" = 1 ] || { echo "FAIL: exit $code on a tree with offences"; status=1; }
for expected in \
    "SDL outside platform/\*.cpp: actor/draw.cpp:1" \
    "SDL outside platform/\*.cpp: platform/video.h:2" \
    "player/shot.cpp:1: player/shot (player) includes battle/hud (battle), a layer above it"; do
    grep -qF "${expected//\\/}" <<<"$out" || { echo "FAIL: not reported: $expected"; status=1; }
done
grep -q 'platform/video.cpp' <<<"$out" && { echo "FAIL: SDL inside platform/*.cpp reported"; status=1; }

clean="$(mktemp -d)"
trap 'rm -rf "$clean"' EXIT
cp -r "$fixture/." "$clean"
printf '#pragma once\n' >"$clean/platform/video.h"
printf '#include "platform/video.h"\n' >"$clean/actor/draw.cpp"
printf '#include "actor/draw.h"\n' >"$clean/player/shot.cpp"
printf '#pragma once\n' >"$clean/actor/draw.h"
"$check" "$clean" >/dev/null || { echo "FAIL: a clean tree was refused"; status=1; }

cycles="$("$check" --cycles "$top/src")"
grep -q '^0 include circle(s) across folders' <<<"$cycles" || { echo "FAIL: $cycles"; status=1; }
[ "$status" = 0 ] && echo "check_layers_test: ok"
exit "$status"
