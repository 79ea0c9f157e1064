#!/usr/bin/env bash
# Plays the game from "1-A" with scripted players of three skill levels, every
# character and several seeds each, not invincible, and prints how far each
# gets and where the lives are lost. See README.md beside this file.
#
#   tools/playtest/playtest.sh [BUILD_DIR] [SEEDS]     (defaults: build, 5)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$top/build}"
seeds="${2:-5}"
sim="$build/tools/sim/permoka-sim"
[ -x "$sim" ] || { echo "playtest: no permoka-sim in $build (build the game first)" >&2; exit 1; }
[ -d "$build/data/img" ] || { echo "playtest: no data directory in $build/data" >&2; exit 1; }
work="$(mktemp -d)"
frame_limit=60000
trap 'rm -rf "$work"' EXIT

jobs=()
for level in random timer aim; do
    for char in 0 1 2; do
        for seed in $(seq 1 "$seeds"); do
            jobs+=("$level $char $seed")
        done
    done
done
run() {
    set -- $1
    "$sim" --data "$build/data" --save "$work/$1-$2-$3.sav" --start 0 --players 1 --chars "$2" \
        --frames "$frame_limit" --bot "$1" --bot-seed "$3" | grep '^bot='
}
export -f run
export sim build work frame_limit
printf '%s\n' "${jobs[@]}" | xargs -P "${PLAYTEST_JOBS:-8}" -I{} bash -c 'run "{}"' > "$work/runs.txt"
sort -t= -k2,2 -k3,3n "$work/runs.txt" > "$work/sorted.txt"

awk -v limit="$frame_limit" '
function field(line, key,   i, n, parts) {
    n = split(line, parts, " ")
    for (i = 1; i <= n; i++) if (index(parts[i], key "=") == 1) return substr(parts[i], length(key) + 2)
    return ""
}
# One line a bot, one column a world: lives lost per run ("lives") or the
# share of the runs that ended there ("ended"), over the runs that entered it.
function worldTable(title, kind,   o, w, n, v) {
    print title
    printf "%-7s", "bot"
    for (w = 1; w <= 5; w++) printf " %-11s", "world " w
    print ""
    for (o = 1; o <= 3; o++) {
        if (!(order[o] in levels)) continue
        printf "%-7s", order[o]
        for (w = 1; w <= 5; w++) {
            n = entered[order[o], w]
            if (!n) { printf " %-11s", "-"; continue }
            if (kind == "lives") v = sprintf("%.2f (%d)", lostWorld[order[o], w] / n, n)
            else v = sprintf("%d%% (%d)", 100 * ended[order[o], w] / n + 0.5, n)
            printf " %-11s", v
        }
        print ""
    }
}
BEGIN { split("0:Boy 1:Girl 2:Space", names, " ") }
{
    level = field($0, "bot"); char = field($0, "char"); cleared = field($0, "cleared") + 0
    key = level " " char
    runs[key]++; sum[key] += cleared; list[key] = list[key] " " field($0, "reached")
    if (cleared >= 3) world1[key]++
    if (cleared >= 2) reachC[key]++
    furthest = substr(field($0, "reached"), 1, 1) + 0
    for (w = 1; w <= furthest; w++) entered[level, w]++
    # A run that stopped short of its frame limit without clearing every area lost its last life there.
    if (field($0, "frames") + 0 < limit && cleared < 15) ended[level, furthest]++
    n = split(field($0, "misses"), ms, ",")
    for (i = 1; i <= n; i++) {
        if (ms[i] == "-") continue
        split(ms[i], at, "[.:]"); area = at[1]; third = at[2]; culprit[level, at[3]]++
        lost[level, area, third]++; areas[area] = 1; lostThird[level, third]++
        lostWorld[level, substr(area, 1, 1) + 0]++
    }
    levels[level] = 1
}
END {
    printf "%-7s %-10s %5s %9s %9s  %s\n", "bot", "character", "runs", "reach1-C", "clearW1", "areas cleared (mean) / reached"
    split("random timer aim", order, " ")
    for (o = 1; o <= 3; o++) for (c = 0; c <= 2; c++) {
        key = order[o] " " c
        if (!runs[key]) continue
        printf "%-7s %-10s %5d %9d %9d  %.1f /%s\n", order[o], names[c + 1], runs[key], reachC[key], world1[key], sum[key] / runs[key], list[key]
    }
    print ""
    print "lives lost by area and third (first/middle/last), all characters and seeds:"
    split("1-A 1-B 1-C 2-A 2-B 2-C 3-A 3-B 3-C 4-A 4-B 4-C 5-A 5-B 5-C", all, " ")
    header = sprintf("%-7s", "bot")
    for (a = 1; a <= 15; a++) if (all[a] in areas) header = header sprintf(" %-8s", all[a])
    print header sprintf(" %s", "total 1st/2nd/3rd")
    for (o = 1; o <= 3; o++) {
        if (!(order[o] in levels)) continue
        line = sprintf("%-7s", order[o])
        for (a = 1; a <= 15; a++) if (all[a] in areas)
            line = line sprintf(" %-8s", (lost[order[o], all[a], 1] + 0) "/" (lost[order[o], all[a], 2] + 0) "/" (lost[order[o], all[a], 3] + 0))
        print line sprintf(" %d/%d/%d", lostThird[order[o], 1], lostThird[order[o], 2], lostThird[order[o], 3])
    }
    print ""
    worldTable("lives lost per run in each world, over the runs that entered it (runs):", "lives")
    print ""
    # Lives lost per run cannot rise past the lives a bot still has when it
    # arrives; the share of arrivals that end in a world can.
    worldTable("runs that ended (lost their last life) in each world, of the runs that entered it:", "ended")
}' "$work/sorted.txt"
if [ -n "${PLAYTEST_RUNS:-}" ]; then echo; cat "$work/sorted.txt"; fi
