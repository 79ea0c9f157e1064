#!/usr/bin/env bash
# Writes the replay regression suite's expectations anew after an intended
# change of the game's behaviour: first every recording in
# tests/replays/recordings/ is played with the changed game and written back
# as it now goes (same start, same buttons), then every case of
# tests/replays/cases.txt is run and its state lines kept in
# tests/replays/expected/. Commit the result with a message saying what moved
# and why; `git diff --word-diff tests/replays` shows it.
#
# usage: tools/replays/update.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
sim="$build/tools/sim/permoka-sim"
data="$build/data"
suite="$top/tests/replays"
[ -x "$sim" ] || { echo "update.sh: no permoka-sim in $build (build the game first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$suite"

for recording in recordings/*.pmr; do
    if ! "$sim" --data "$data" --save "$work/save.bin" --replay "$recording" --rerecord "$work/renewed.pmr" \
        >/dev/null 2>"$work/verdict"; then
        echo "update.sh: $recording could not be renewed:" >&2
        cat "$work/verdict" >&2
        exit 1
    fi
    mv "$work/renewed.pmr" "$recording"
    rm -f "$work/save.bin"
    echo "$recording: $(sed 's/^permoka-sim: //' "$work/verdict")"
done

mkdir -p expected
while read -r name frames options; do
    case "$name" in ''|'#'*) continue ;; esac
    length=()
    [ "$frames" = "-" ] || length=(--frames "$frames")
    # shellcheck disable=SC2086  # the options are words by design
    "$sim" --data "$data" --save "$work/save.bin" "${length[@]}" --state "expected/$name.jsonl" --state-every 60 \
        $options >/dev/null
    rm -f "$work/save.bin" "$work/last.pmr" "$work/best.pmr"
    echo "expected/$name.jsonl: $(wc -l < "expected/$name.jsonl") lines"
done < cases.txt
