#!/usr/bin/env bash
# The Windows tests, under wine (tools/windows/build.sh first; cached, so quick
# after the first time):
#   1. the unit tests built for Windows, through ctest (wine as the emulator),
#      but those in posix-only-tests.txt;
#   2. the replay suite with permoka-sim.exe: every state line byte-identical
#      to the native expectations in tests/replays/expected/;
#   3. the game on a private Xvfb: its window opens and shows the title (its
#      still pixels held against the native sim's picture of the title), a key
#      starts a battle, Escape saves into the preferences folder (with
#      last.pmr), and a second start reads that save (windowed, as the save now says);
#   4. a benchmark figure: the frame rate of a recording watched in the window.
# Prints "N passed, N failed" and exits 1 when anything failed.
#
#   tools/windows/test.sh            everything
#   PERMOKA_WINDOWS_SKIP_BUILD=1     use build-windows/ as it is
#   PERMOKA_WINDOWS_BENCH=0          without the frame-rate figures (about 3 minutes)
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$top/build-windows"
jobs="${PERMOKA_JOBS:-6}"
cd "$top"

if [ -z "${PERMOKA_WINDOWS_SKIP_BUILD:-}" ]; then
    tools/windows/build.sh || exit 1
fi
for tool in Xvfb openbox xdotool import convert python3; do
    command -v "$tool" > /dev/null || { echo "test.sh: $tool is missing (see tools/debian-packages.txt)" >&2; exit 1; }
done

export WINEDEBUG=-all WINEPREFIX="$out/wine"
# Wine's sound driver would probe ALSA and fill the log; the game runs silent
# either way on a machine without a sound card.
export WINEDLLOVERRIDES="winealsa.drv=d;winepulse.drv=d;mscoree=d;mshtml=d"
build="$out/build"
work="$(mktemp -d /tmp/permoka-windows-test-XXXXXX)"
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "test.sh: PASS $1"; }
fail() { failed=$((failed + 1)); echo "test.sh: FAIL $1" >&2; }
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
    wineserver -k 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The wine prefix build.sh made, with IPAGothic installed as a player may have it
# (the tests with an empty data folder find the font there).
if [ ! -e "$WINEPREFIX/.permoka-ready" ]; then
    echo "test.sh: no wine prefix in $WINEPREFIX: run tools/windows/build.sh" >&2
    exit 1
fi
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
prefs="$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2> /dev/null | grep -v '/Public/' | head -1)/permoka"

# 1. The unit tests.
skip="$(grep -v '^#' tools/windows/posix-only-tests.txt | grep . | paste -sd'|')"
start=$SECONDS
if (cd "$build" && ctest -j "$jobs" --timeout 300 -E "$skip" > "$work/ctest.log" 2>&1); then
    pass "unit tests under wine: $(grep -o '[0-9]*% tests passed.*' "$work/ctest.log" | head -1) ($((SECONDS - start)) s)"
else
    grep -A40 'tests FAILED' "$work/ctest.log" >&2
    fail "unit tests under wine (see above)"
fi

# 2. The replay suite.
sim="$build/tools/sim/permoka-sim.exe"
suite="$top/tests/replays"
start=$SECONDS
while read -r name frames options; do
    case "$name" in '' | '#'*) continue ;; esac
    rm -f "$work/save.bin" "$work/state.jsonl"
    frames_option=()
    [ "$frames" != "-" ] && frames_option=(--frames "$frames")
    # shellcheck disable=SC2086
    (cd "$suite" && wine "$sim" --data "$build/data" --save "$work/save.bin" "${frames_option[@]}" \
        --state "$work/state.jsonl" --state-every 60 $options > "$work/sim.log" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        fail "replay $name: permoka-sim.exe ended with status $status: $(tail -3 "$work/sim.log")"
    elif ! cmp -s "$work/state.jsonl" "$suite/expected/$name.jsonl"; then
        fail "replay $name: state lines differ from the native ones: $(cmp "$work/state.jsonl" "$suite/expected/$name.jsonl" 2>&1 | head -1)"
    else
        pass "replay $name"
    fi
done < "$suite/cases.txt"
echo "test.sh: the replay suite took $((SECONDS - start)) s"

# A save folder with letters beyond ASCII, written twice: the second write
# replaces the first (MoveFileExW), and both go through the wide API.
# LANG: wine turns the command line into UTF-16 by the locale's charset.
save="$work/セーブ ü/savedata.bin"
first="$(cd "$work" && LANG=C.UTF-8 wine "$sim" --data "$build/data" --save "$save" --frames 5 2>&1)"
cp "$save" "$work/first.bin" 2> /dev/null
printf '3 escape\n' > "$work/escape.in"
second="$(cd "$work" && LANG=C.UTF-8 wine "$sim" --data "$build/data" --save "$save" --frames 10 --input "$work/escape.in" 2>&1)"
if [ -f "$save" ] && [ -f "$work/first.bin" ] && ! grep -q 'could not' <<< "$first$second" &&
    [ -z "$(ls "$(dirname "$save")" | grep '\.tmp\.')" ]; then
    pass "a save in a folder named \"$(basename "$(dirname "$save")")\" written and replaced, no temporaries left"
else
    fail "the save in a non-ASCII folder: $first $second; $(ls -la "$(dirname "$save")" 2>&1)"
fi

# 3. The game in a window. Wine's desktop process belongs to the wineserver,
# which started without a display for the runs above: wait for it to go.
wineserver -w
display=""
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
export DISPLAY="$display"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!

# Waits up to $1 seconds for the game's window; prints its id.
wait_window() {
    local id=""
    for _ in $(seq $(($1 * 10))); do
        id="$(xdotool search --onlyvisible --name 'ペルモカ' 2> /dev/null | head -1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Waits up to $1 seconds for the game to end.
wait_end() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$game_pid" 2> /dev/null || { wait "$game_pid"; return $?; }
        sleep 0.1
    done
    return 124
}
start_game() {
    (cd "$work" && exec wine "$build/permoka.exe" "$@") > "$work/game.log" 2>&1 &
    game_pid=$!
}
# Pixels of the title that stay still (the same in two frames of the native
# sim), held against the game's picture: the share that match.
still_match() {  # native-a native-b shot
    python3 - "$@" << 'EOF'
import sys
a, b, s = (open(p, 'rb').read() for p in sys.argv[1:4])
still = [i for i in range(0, len(a), 3) if a[i:i + 3] == b[i:i + 3]]
same = sum(1 for i in still if a[i:i + 3] == s[i:i + 3])
print(f"{same / max(1, len(still)):.4f} {len(still)}")
EOF
}

rm -rf "$prefs"
start_game
if window="$(wait_window 60)"; then
    pass "the game's window opened"
    # The sim's title at two moments, scaled as the window scales it (full
    # screen on a 1024x768 display: nearest neighbour).
    "$out/host/tools/sim/permoka-sim" --data "$out/host/data" --save "$work/sim-save.bin" --frames 301 \
        --shot 240:"$work/native-a.bmp" --shot 300:"$work/native-b.bmp" > /dev/null 2>&1
    ok=1
    for picture in native-a native-b; do
        convert "$work/$picture.bmp" -filter point -resize 1024x768\! -depth 8 "rgb:$work/$picture.rgb" || ok=0
    done
    # Past the title's fade-in the still pixels match: look until they do (a generous limit).
    share=0 count=0
    for _ in $(seq 1 60); do
        geometry="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')"
        import -window root "$work/title.png"
        convert "$work/title.png" -crop 1024x768+0+0 -depth 8 "rgb:$work/title.rgb" || ok=0
        read -r share count < <(still_match "$work/native-a.rgb" "$work/native-b.rgb" "$work/title.rgb")
        awk -v s="$share" 'BEGIN { exit !(s >= 0.95) }' && break
        sleep 1
    done
    if [ "$ok" = 1 ] && [ "$geometry" = "1024x768" ] && awk -v s="$share" 'BEGIN { exit !(s >= 0.95) }'; then
        pass "the title is drawn: $share of its $count still pixels as the sim draws them ($geometry, full screen)"
    else
        fail "the title: $share of $count still pixels match, window $geometry (pictures in $work, kept)"
        trap - EXIT
    fi
    # Into a battle: the first menu entry, the first character.
    xdotool key --window "$window" Return
    sleep 2
    xdotool key --window "$window" Return
    sleep 3
    xdotool key --window "$window" Escape
    if wait_end 20; then
        if [ -f "$prefs/savedata.bin" ] && [ "$(tr -cd '\n' < "$prefs/savedata.bin" | wc -c)" = 40 ] &&
            [ -f "$prefs/last.pmr" ]; then
            pass "a key started a battle and Escape saved into $prefs (savedata.bin, last.pmr)"
        else
            fail "no savedata.bin of 40 lines and last.pmr in $prefs: $(ls "$prefs" 2>&1)"
        fi
    else
        fail "the game did not end on Escape"
    fi
else
    fail "the game's window did not open: $(tail -5 "$work/game.log")"
fi
game_pid=""

# The second start reads the save: it now says "windowed" (its last line).
if [ -f "$prefs/savedata.bin" ]; then
    sed -i '40s/^1\r$/0\r/' "$prefs/savedata.bin"
    start_game
    if window="$(wait_window 60)"; then
        sleep 2
        geometry="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')"
        if [ "$geometry" = "800x600" ]; then
            pass "the second start read the save (an 800x600 window, as it says)"
        else
            fail "the second start ignored the save: window $geometry"
        fi
        xdotool key --window "$window" Escape
        wait_end 20 > /dev/null
    else
        fail "the second start opened no window"
    fi
    game_pid=""
fi

# 4. The benchmark: two recordings watched in the window; the difference of
# their lengths over the difference of their times is the frame rate, with
# wine's start-up and shutdown taken out (1278 frames, about 21 s at 60 Hz).
watch_seconds() {  # recording
    local began ended
    began=$(date +%s.%N)
    start_game --replay "$1"
    wait_end 180 > /dev/null || return 1
    game_pid=""
    ended=$(date +%s.%N)
    awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.3f", b - a }'
}
length_of() { echo $(( $(tail -1 "$suite/expected/$1.jsonl" | grep -o '"frame":[0-9]*' | cut -d: -f2) + 1 )); }
pacing() {  # label
    local short long
    if short=$(watch_seconds "$suite/recordings/window.pmr") && long=$(watch_seconds "$suite/recordings/one_player.pmr"); then
        awk -v f=$(( $(length_of rec_one_player) - $(length_of rec_window) )) -v a="$short" -v b="$long" -v what="$1" \
            'BEGIN { printf "test.sh: pacing under wine (benchmark, %s): %d frames in %.2f s: %.2f frames a second (60 wanted; the runs took %.2f and %.2f s)\n", what, f, b - a, f / (b - a), a, b }'
    else
        echo "test.sh: pacing ($1): a recording did not play to its end" >&2
    fi
}
if [ "${PERMOKA_WINDOWS_BENCH:-1}" != 0 ]; then
    # One wineserver for every run, so each pays the same start-up.
    wineserver -p
    watch_seconds "$suite/recordings/window.pmr" > /dev/null  # warm-up
    # What ships (SDL's Direct3D renderer, which wine draws with OpenGL, here
    # Mesa's software rasteriser), then SDL's software renderer, which shows
    # the clock itself without wine's cost of emulating Direct3D.
    pacing "Direct3D renderer"
    SDL_RENDER_DRIVER=software pacing "software renderer"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
