#!/usr/bin/env bash
# The Windows tests, under wine (tools/windows/build.sh first; cached, so quick
# after the first time):
#   1. the unit tests built for Windows, through ctest (wine as the emulator),
#      but those in posix-only-tests.txt;
#   2. the replay suite with permoka-sim.exe: every state line byte-identical
#      to the native expectations in tests/replays/expected/; a save in a
#      folder with letters beyond ASCII;
#   3. online play on 127.0.0.1: permoka-sim.exe against the native sim,
#      directly and through the native permoka-relay, and two Windows peers,
#      a battle of a few thousand frames each (no desync, identical last.pmr,
#      confirmed by both sims);
#   4. the game on a private Xvfb: its window opens and shows the title (its
#      still pixels held against the native sim's picture of the title),
#      Enter once the title is drawn, Enter once the character select is,
#      a battle drawn, Escape saves into the preferences folder (with
#      last.pmr), and a second start reads that save (the title in an
#      800x600 window, as the save now says);
#   5. a benchmark figure: the frame rate of a recording watched in the window.
# Prints "N passed, N failed" and exits 1 when anything failed.
#
#   tools/windows/test.sh            everything
#   PERMOKA_WINDOWS_SKIP_BUILD=1     use build-windows/ as it is
#   PERMOKA_WINDOWS_BENCH=0          without the frame-rate figures (about 3 minutes)
#   PERMOKA_WINDOWS_NET_FRAMES=N     frames of each online game (default 3000)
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

# 3. Online play on 127.0.0.1: permoka-sim.exe against the native permoka-sim,
# a two-player battle of random players (--random-input on each side),
# directly and through the native relay on a far link (120 ms ± 30 ms, 5 %
# lost), and two Windows peers through the relay:
# each pair must end on the agreed frame without a desync (the two compilers'
# games agree online too), write byte-identical last.pmr files, and --replay
# of the Windows sim and of the native one must confirm them. The cases run
# at once: each is paced at 60 frames a second, so they cost time rather than
# processors.
native_sim="$out/host/tools/sim/permoka-sim"
relay="$out/host/tools/net/permoka-relay"
net_frames="${PERMOKA_WINDOWS_NET_FRAMES:-3000}"
net_port=$((40000 + ($$ % 2000) * 10))
# Starts one peer in the background; sets peer_pid.
net_peer() {  # windows|native dir options...
    local kind="$1" dir="$2"
    shift 2
    mkdir -p "$dir"
    if [ "$kind" = windows ]; then
        (cd "$dir" && exec wine "$sim" --data "$build/data" --save "$dir/savedata.bin" "$@") > "$dir/out" 2> "$dir/err" &
    else
        (cd "$dir" && exec "$native_sim" --data "$out/host/data" --save "$dir/savedata.bin" "$@") > "$dir/out" 2> "$dir/err" &
    fi
    peer_pid=$!
}
# Waits up to $1 seconds for the processes to end, then stops those left.
net_wait() {  # seconds pid...
    local limit=$(($1 * 10)) pid alive
    shift
    for _ in $(seq "$limit"); do
        alive=0
        for pid in "$@"; do kill -0 "$pid" 2> /dev/null && alive=1; done
        [ "$alive" = 0 ] && return 0
        sleep 0.1
    done
    for pid in "$@"; do kill -9 "$pid" 2> /dev/null; done
    return 1
}
# One pair; writes "PASS text" or "FAIL text" to $dir/result.
net_case() {  # name host-kind join-kind port [relay options...]
    local name="$1" host_kind="$2" join_kind="$3" port="$4" to="$4" relay_pid="" host_pid join_pid
    local dir="$work/net-$name"
    shift 4
    mkdir -p "$dir"
    local common=(--start 0 --players 2 --chars 0,1 --invincible)
    verdict() { echo "$1 online, $name ($host_kind host, $join_kind join): $2" > "$dir/result"; }
    net_peer "$host_kind" "$dir/host" "${common[@]}" --host "$port" --frames "$net_frames" --random-input 11
    host_pid=$peer_pid
    # The host says when it listens (wine's start-up included: a generous limit).
    for _ in $(seq 1 1200); do grep -q "waiting for the other player" "$dir/host/err" && break; sleep 0.1; done
    if [ $# -gt 0 ]; then
        to=$((port + 1))
        "$relay" --listen "$to" --to "$port" --seed 7 "$@" 2> "$dir/relay.err" &
        relay_pid=$!
    fi
    net_peer "$join_kind" "$dir/join" "${common[@]}" --join "127.0.0.1:$to" --random-input 22
    join_pid=$peer_pid
    net_wait 600 "$host_pid" "$join_pid"
    wait "$host_pid"
    local host_status=$?
    wait "$join_pid"
    local join_status=$?
    [ -n "$relay_pid" ] && { kill "$relay_pid" 2> /dev/null; wait "$relay_pid" 2> /dev/null; }
    local side
    for side in host join; do
        tr -d '\r' < "$dir/$side/out" | grep '^net ' > "$dir/$side/net"
    done
    if [ "$host_status" != 0 ] || [ "$join_status" != 0 ]; then
        verdict FAIL "exit status $host_status (host), $join_status (join): $(tr -d '\r' < "$dir/host/err" | tail -1) / $(tr -d '\r' < "$dir/join/err" | tail -1)"
    elif ! grep -q "^net end=done frames=$net_frames " "$dir/host/net" || ! grep -q "^net end=done frames=$net_frames " "$dir/join/net"; then
        verdict FAIL "not both ended on frame $net_frames: $(cat "$dir/host/net") / $(cat "$dir/join/net")"
    elif ! cmp -s "$dir/host/last.pmr" "$dir/join/last.pmr"; then
        verdict FAIL "the two last.pmr differ: $(cmp "$dir/host/last.pmr" "$dir/join/last.pmr" 2>&1 | head -1)"
    elif ! (cd "$dir" && wine "$sim" --data "$build/data" --save "$dir/replay.bin" --replay "$dir/join/last.pmr") > "$dir/replay-windows" 2>&1; then
        verdict FAIL "permoka-sim.exe --replay does not confirm last.pmr: $(tr -d '\r' < "$dir/replay-windows" | head -1)"
    elif ! "$native_sim" --data "$out/host/data" --save "$dir/replay.bin" --replay "$dir/host/last.pmr" > "$dir/replay-native" 2>&1; then
        verdict FAIL "the native --replay does not confirm last.pmr: $(head -1 "$dir/replay-native")"
    else
        local figures
        figures="$(for side in host join; do
            sed -n "s/.* rollbacks=\([0-9]*\) .*resim_max=\([0-9]*\) .* rtt_ms=\([0-9.]*\) .*/$side: rtt \3 ms, \1 rollbacks (at most \2 frames)/p" "$dir/$side/net"
        done | paste -sd';' | sed 's/;/; /')"
        verdict PASS "both ended on frame $net_frames, last.pmr identical ($(wc -c < "$dir/host/last.pmr") bytes) and confirmed by both sims' --replay ($figures)"
    fi
}
start=$SECONDS
net_case direct windows native "$net_port" &
net_case far native windows "$((net_port + 3))" --delay 60 --jitter 15 --loss 0.05 &
net_case far-wine windows windows "$((net_port + 6))" --delay 60 --jitter 15 --loss 0.05 &
wait
for name in direct far far-wine; do
    result="$(cat "$work/net-$name/result" 2> /dev/null || echo "FAIL online, $name: no result")"
    case "$result" in
        PASS*) pass "${result#PASS }" ;;
        *) fail "${result#FAIL }" ;;
    esac
done
echo "test.sh: the online cases took $((SECONDS - start)) s"

# 4. The game in a window. Wine's desktop process belongs to the wineserver,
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
# Pixels of a screen that stay still (the same in two frames of the native
# sim), held against the game's picture: the share that match. "lit" leaves
# black out, so a blank screen between scenes never passes for a dark one.
still_match() {  # native-a native-b shot [lit]
    python3 - "$@" << 'EOF'
import sys
a, b, s = (open(p, 'rb').read() for p in sys.argv[1:4])
lit = len(sys.argv) > 4 and sys.argv[4] == "lit"
still = [i for i in range(0, len(a), 3) if a[i:i + 3] == b[i:i + 3] and not (lit and a[i:i + 3] == b"\0\0\0")]
same = sum(1 for i in still if a[i:i + 3] == s[i:i + 3])
print(f"{same / max(1, len(still)):.4f} {len(still)}")
EOF
}
# Looks at the screen until it shows what native pictures $1 and $2 agree on
# (a share of at least $3 of their still pixels), up to $4 seconds; sets
# share, count and geometry (of $window) from the last look. look=window
# looks at the game's window alone, as an 800x600 picture.
look=screen
wait_screen() {  # native-a native-b threshold seconds [lit]
    local began=$SECONDS
    share=0 count=0 geometry=""
    while [ $((SECONDS - began)) -lt "$4" ]; do
        geometry="$(xdotool getwindowgeometry "$window" 2> /dev/null | awk '/Geometry/ { print $2 }')"
        if [ "$look" = window ]; then
            import -window "$window" "$work/screen.png" 2> /dev/null &&
                convert "$work/screen.png" -crop 800x600+0+0 -depth 8 "rgb:$work/screen.rgb"
        else
            import -window root "$work/screen.png" &&
                convert "$work/screen.png" -crop 1024x768+0+0 -depth 8 "rgb:$work/screen.rgb"
        fi &&
            read -r share count < <(still_match "$work/$1.rgb" "$work/$2.rgb" "$work/screen.rgb" "${5:-}")
        awk -v s="$share" -v t="$3" 'BEGIN { exit !(s >= t) }' && return 0
        sleep 0.5
    done
    return 1
}

rm -rf "$prefs"
start_game
if window="$(wait_window 60)"; then
    pass "the game's window opened"
    # The sim's pictures of the same way in, scaled as the window scales them
    # (full screen on a 1024x768 display: nearest neighbour): the title at
    # frames 240 and 300, Enter; the character select at 340 and 470, Enter;
    # the battle at 520 and 800.
    printf '300 enter\n301\n480 enter\n481\n' > "$work/keys.in"
    "$out/host/tools/sim/permoka-sim" --data "$out/host/data" --save "$work/sim-save.bin" --frames 801 \
        --input "$work/keys.in" --shot 240:"$work/native-a.bmp" --shot 300:"$work/native-b.bmp" \
        --shot 340:"$work/native-c.bmp" --shot 470:"$work/native-d.bmp" \
        --shot 520:"$work/native-e.bmp" --shot 800:"$work/native-f.bmp" > /dev/null 2>&1
    ok=1
    for picture in native-a native-b native-c native-d native-e native-f; do
        convert "$work/$picture.bmp" -filter point -resize 1024x768\! -depth 8 "rgb:$work/$picture.rgb" || ok=0
    done
    # Past the title's fade-in the still pixels match: look until they do (a generous limit).
    wait_screen native-a native-b 0.95 60
    if [ "$ok" = 1 ] && [ "$geometry" = "1024x768" ] && awk -v s="$share" 'BEGIN { exit !(s >= 0.95) }'; then
        pass "the title is drawn: $share of its $count still pixels as the sim draws them ($geometry, full screen)"
    else
        fail "the title: $share of $count still pixels match, window $geometry (pictures in $work, kept)"
        trap - EXIT
    fi
    # Into a battle: the first menu entry, the first character; each key once
    # the screen it is meant for is drawn (a generous limit).
    xdotool key --window "$window" Return
    if wait_screen native-c native-d 0.95 60 lit; then
        select="$share of $count"
        xdotool key --window "$window" Return
        if wait_screen native-e native-f 0.7 60 lit; then
            pass "Enter: the character select ($select still lit pixels); Enter: a battle ($share of $count)"
        else
            fail "no battle after the character select: $share of $count still lit pixels match (pictures in $work, kept)"
            trap - EXIT
        fi
    else
        fail "no character select after the title: $share of $count still lit pixels match (pictures in $work, kept)"
        trap - EXIT
    fi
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
        # The title drawn pixel for pixel in an 800x600 window (a generous limit):
        # the game is past its start-up and not full screen.
        for picture in native-a native-b; do
            convert "$work/$picture.bmp" -depth 8 "rgb:$work/$picture-800.rgb"
        done
        look=window wait_screen native-a-800 native-b-800 0.95 60
        if [ "$geometry" = "800x600" ] && awk -v s="$share" 'BEGIN { exit !(s >= 0.95) }'; then
            pass "the second start read the save (the title in an 800x600 window, as it says: $share of $count still pixels)"
        else
            fail "the second start ignored the save: window $geometry, $share of $count still pixels of the title"
        fi
        xdotool key --window "$window" Escape
        wait_end 20 > /dev/null
    else
        fail "the second start opened no window"
    fi
    game_pid=""
fi

# 5. The benchmark: two recordings watched in the window; the difference of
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
