#!/usr/bin/env bash
# The replay suite (tests/replays/cases.txt) played by the node build of
# permoka-sim: every case's state lines must equal the native expectations
# byte for byte, and a recording must confirm its own outcome (exit 0).
#
# usage: tools/web/replay_suite.sh [BUILD_WEB_DIR] [DATA_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$(cd "${1:-$top/build-web}" && pwd)"
data="$(cd "${2:-$web/native/data}" && pwd)"
sim="$web/sim/permoka-sim.js"
[ -f "$sim" ] || { echo "replay_suite.sh: no $sim (run tools/web/build.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$top/tests/replays"
failed=0 cases=0 frames=0
start=$(date +%s.%N)
while read -r name length options; do
    case "$name" in ''|'#'*) continue ;; esac
    cases=$((cases + 1))
    args=()
    [ "$length" = "-" ] || args=(--frames "$length")
    rm -f "$work"/*
    # shellcheck disable=SC2086  # the options are words by design
    if ! node --no-experimental-fetch "$sim" --data "$data" --save "$work/save.bin" "${args[@]}" \
        --state "$work/state.jsonl" --state-every 60 $options >"$work/out" 2>&1; then
        echo "FAIL $name: the sim ended with an error:"; sed 's/^/  /' "$work/out"
        failed=$((failed + 1))
        continue
    fi
    if ! cmp -s "expected/$name.jsonl" "$work/state.jsonl"; then
        echo "FAIL $name: state lines differ from expected/$name.jsonl; first difference:"
        diff "expected/$name.jsonl" "$work/state.jsonl" | head -n 4 | cut -c1-300 | sed 's/^/  /'
        failed=$((failed + 1))
        continue
    fi
    last=$(tail -n 1 "$work/state.jsonl" | sed 's/^{"frame":\([0-9]*\).*/\1/')
    frames=$((frames + last + 1))
    echo "ok   $name ($(wc -l < "$work/state.jsonl") state lines)"
done < cases.txt
seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "replay suite on wasm: $((cases - failed)) of $cases cases identical to the native expectations, $frames frames, ${seconds%.*} s"
[ "$failed" -eq 0 ]
