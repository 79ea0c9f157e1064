#!/usr/bin/env bash
# The real game in a real (virtual) window: CPU, memory, threads, start-up
# time and frame pacing, windowed and full screen. Prints figures; it asserts
# nothing.
#
#   tools/bench/window_bench.sh [options] [BUILD_DIR...]
#
# Each BUILD_DIR (default: build/) is a build of the game; give two to compare
# them side by side (e.g. a build of an older commit first). The runs
# alternate between the builds so that the machine's load falls on both alike.
#
#   --display N      X display number for Xvfb (default: one Xvfb picks itself)
#   --seconds S      length of each CPU measurement (default 20)
#   --pacing S       length of the pacing run, windowed, in a battle (default 60; 0 skips it)
#   --rounds R       measure every build R times, reporting the median (default 1)
#   --modes LIST     windowed,fullscreen (default both)
#   --shots DIR      keep a screenshot of the title and of the battle of every run
#   --screen WxH     size of the X screen, and so of full screen (default 1024x768)
#
# Per build and mode it prints:
#   start_ms       exec to the first presented frame
#   start_cpu_ms   CPU time the game used up to its first frame (less swayed by load)
#   shown_ms       exec to the window put on the screen
#   blank_ms       how long the window was on the screen before its first frame
#   title_cpu      CPU of the game process over S seconds at the title, % of one core
#   battle_cpu     the same in a one-player battle at 1-A
#   xvfb_cpu       the X server's share while the battle runs (work the game hands it)
#   peak_rss_mb    the most memory the game ever held resident (VmHWM)
#   threads        threads of the game process during the battle
#   late_max_ms    the latest frame against the 60 Hz schedule (see frame_probe.cpp)
# and, for the pacing run, the frame intervals and lateness over its length.
#
# Needs Xvfb, openbox, xdotool and ImageMagick's import (tools/debian-packages-tests.txt).
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
display=""
seconds=20
pacing=60
rounds=1
modes="windowed,fullscreen"
shots=""
screen=1024x768
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --display) display="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --pacing) pacing="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --modes) modes="$2"; shift 2 ;;
        --shots) shots="$2"; shift 2 ;;
        --screen) screen="$2"; shift 2 ;;
        -h|--help) sed -n '2,34p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "window_bench: unknown option $1" >&2; exit 2 ;;
        *) builds+=("$(cd "$1" && pwd)"); shift ;;
    esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$top/build")
for tool in Xvfb openbox xdotool import; do
    command -v "$tool" > /dev/null || { echo "window_bench: $tool is missing (see tools/debian-packages-tests.txt)" >&2; exit 1; }
done
probe=""
for b in "${builds[@]}"; do
    [ -x "$b/permoka" ] || { echo "window_bench: no game at $b/permoka" >&2; exit 1; }
    [ -z "$probe" ] && [ -f "$b/tools/bench/permoka-frame-probe.so" ] && probe="$b/tools/bench/permoka-frame-probe.so"
done
[ -n "$probe" ] || probe="$top/build/tools/bench/permoka-frame-probe.so"
[ -f "$probe" ] || { echo "window_bench: build the frame probe first (cmake --build build)" >&2; exit 1; }
if [ -n "$shots" ]; then mkdir -p "$shots"; shots="$(cd "$shots" && pwd)"; fi

work="$(mktemp -d /tmp/permoka-window-bench-XXXXXX)"
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$display" ]; then
    Xvfb ":$display" -screen 0 ${screen}x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
else
    # Xvfb picks a free display itself and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 ${screen}x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=$(head -1 "$work/display")
    [ -n "$display" ] || { echo "window_bench: Xvfb did not start" >&2; exit 1; }
fi
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.05; done
openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2> /dev/null || echo 0; }
now_ns() { date +%s%N; }
status_field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2> /dev/null || echo 0; }
wait_for() {  # wait_for SECONDS COMMAND...
    local deadline=$(($(date +%s) + $1)); shift
    until "$@"; do [ "$(date +%s)" -lt "$deadline" ] || return 1; sleep 0.02; done
}

# CPU % of one core of the game (and of the X server) over $seconds; the probe
# measures the pacing of the same stretch. Prints "game% xvfb% late_max_ms".
measure() {
    local out="$1" t0 g0 x0 t1 g1 x1
    : > "$out.window"
    t0=$(now_ns); g0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid")
    kill -USR1 "$game_pid"
    sleep "$2"
    kill -USR2 "$game_pid"
    t1=$(now_ns); g1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid")
    wait_for 5 grep -q '^window' "$out" || true
    local line late
    line=$(grep '^window' "$out" | tail -1)
    late=$(sed -n 's/.*late_ms_max=\([0-9.]*\).*/\1/p' <<< "$line")
    echo "$line" >> "$out.window"
    sed -i '/^window/d' "$out"
    awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$ticks_per_second" -v l="${late:-?}" \
        'BEGIN { printf "%.1f %.1f %s\n", 100 * g / hz / (t / 1e9), 100 * x / hz / (t / 1e9), l }'
}

# One run of one build in one mode; prints "key=value" lines.
run_once() {
    local build="$1" mode="$2" tag="$3"
    local dir="$work/run-$tag"
    rm -rf "$dir"; mkdir -p "$dir/xdg/permoka"
    # A default save (full screen on), or the same with full screen off.
    "$build/tools/sim/permoka-sim" --data "$build/data" --save "$dir/xdg/permoka/savedata.bin" --frames 1 > /dev/null
    [ "$mode" = windowed ] && sed -i '40s/.*/0\r/' "$dir/xdg/permoka/savedata.bin"
    local probe_out="$dir/probe.txt"
    local start_ns
    start_ns=$(now_ns)
    (cd "$dir" && exec env XDG_DATA_HOME="$dir/xdg" PERMOKA_PROBE_OUT="$probe_out" LD_PRELOAD="$probe" "$build/permoka" > "$dir/game.log" 2>&1) &
    game_pid=$!
    if ! wait_for 10 grep -qs first_present_ns "$probe_out"; then
        echo "window_bench: the game showed no frame within 10 s (see $dir/game.log)" >&2
        cat "$dir/game.log" >&2
        exit 1
    fi
    local first_ns
    first_ns=$(sed -n 's/first_present_ns=//p' "$probe_out")
    echo "start_ms=$(( (first_ns - start_ns) / 1000000 ))"
    echo "start_cpu_ms=$(sed -n 's/first_present_cpu_ms=//p' "$probe_out")"
    local shown_ns
    shown_ns=$(sed -n 's/window_shown_ns=//p' "$probe_out")
    [ -n "$shown_ns" ] && echo "shown_ms=$(( (shown_ns - start_ns) / 1000000 ))" &&
        echo "blank_ms=$(( first_ns > shown_ns ? (first_ns - shown_ns) / 1000000 : 0 ))"
    local window
    wait_for 10 sh -c "xdotool search --classname permoka > '$dir/wid'" || true
    window=$(head -1 "$dir/wid")
    xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus "$window" 2> /dev/null || true
    sleep 2
    read -r cpu xcpu late < <(measure "$probe_out" "$seconds")
    echo "title_cpu=$cpu"
    echo "title_late_max_ms=$late"
    [ -n "$shots" ] && import -window root "$shots/$tag-title.png"
    # Two presses of C (jump, confirm): the main menu's first entry, then one player.
    xdotool key c; sleep 0.5
    xdotool key c; sleep 3
    read -r cpu xcpu late < <(measure "$probe_out" "$seconds")
    echo "battle_cpu=$cpu"
    echo "xvfb_cpu=$xcpu"
    echo "battle_late_max_ms=$late"
    echo "threads=$(status_field "$game_pid" Threads)"
    [ -n "$shots" ] && import -window root "$shots/$tag-battle.png"
    if [ "$mode" = windowed ] && [ "$pacing" -gt 0 ]; then
        measure "$probe_out" "$pacing" > /dev/null
        echo "pacing=$(sed 's/^window //' "$probe_out.window")"
    fi
    echo "peak_rss_mb=$(awk '{ printf "%.1f", $1 / 1024 }' <<< "$(status_field "$game_pid" VmHWM)")"
    xdotool key Escape 2> /dev/null || kill "$game_pid"
    wait_for 10 sh -c "! kill -0 $game_pid 2> /dev/null" || kill -9 "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
    game_pid=""
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else print v[int((NR + 1) / 2)] }'; }

declare -A results
IFS=, read -r -a mode_list <<< "$modes"
for round in $(seq "$rounds"); do
    for mode in "${mode_list[@]}"; do
        for i in "${!builds[@]}"; do
            run_once "${builds[$i]}" "$mode" "b$i-$mode-r$round" > "$work/figures"
            while IFS= read -r line; do
                results["$i,$mode,${line%%=*}"]+="${line#*=}"$'\n'
            done < "$work/figures"
        done
    done
done

keys=(start_ms start_cpu_ms shown_ms blank_ms title_cpu battle_cpu xvfb_cpu peak_rss_mb threads title_late_max_ms battle_late_max_ms)
echo "window bench: $(nproc) cores, ${seconds} s per figure, $rounds round(s), median shown"
for i in "${!builds[@]}"; do echo "  build $i: ${builds[$i]}"; done
for mode in "${mode_list[@]}"; do
    [ "$mode" = windowed ] && size="800x600 window" || size="full screen $screen"
    printf '\n%-20s' "$mode ($size)"
    for i in "${!builds[@]}"; do printf '%12s' "build $i"; done
    echo
    for key in "${keys[@]}"; do
        printf '%-20s' "$key"
        for i in "${!builds[@]}"; do
            printf '%12s' "$(printf '%s' "${results[$i,$mode,$key]:-}" | grep -v '^$' | median)"
        done
        echo
    done
    if [ "$mode" = windowed ] && [ "$pacing" -gt 0 ]; then
        for i in "${!builds[@]}"; do
            printf '%s' "${results[$i,$mode,pacing]:-}" | grep -v '^$' | sed "s/^/pacing ${pacing} s, build $i: /"
        done
    fi
done
