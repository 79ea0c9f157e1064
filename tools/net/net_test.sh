#!/usr/bin/env bash
# Two permoka-sim peers of an online game on 127.0.0.1, the join side through
# permoka-relay, then checks: both ended well (or as the case expects), both
# last.pmr byte-identical, and permoka-sim --replay confirms it.
#
#   tools/net/net_test.sh BUILD_DIR CASE [FRAMES]
#
# CASE: lan (0 ms), dsl (40±10 ms), far (120±30 ms, 5 % loss),
# awful (250 ms, 2 % loss, 2 % duplicates, 5 % reordered), kill (the join side
# killed mid-game: the host must end within 3 s plus margin, status 3, its save
# written again, holding nothing of the broken game), strangers (garbage, a third party and an absurd frame sent to the
# host's port during the game: no effect), backout (both through the title,
# the host backs out of the character select: the game ends there for both).
# Prints the peers' "net" lines; exits 0 when every check held.
set -uo pipefail
build="$1"
case_name="$2"
frames="${3:-3000}"
sim="$build/tools/sim/permoka-sim"
relay="$build/tools/net/permoka-relay"
data="$build/data"
work="$(mktemp -d "${TMPDIR:-/tmp}/permoka-net.XXXXXX")"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/host" "$work/join"

# Ports from the case and the process id, so parallel cases do not meet.
base=$(( 20000 + ($$ % 2000) * 10 ))
host_port=$base
relay_port=$((base + 1))

link=()
case "$case_name" in
    lan) link=(--delay 0) ;;
    dsl) link=(--delay 20 --jitter 5) ;;               # one way: 40 ± 10 ms a round trip
    far) link=(--delay 60 --jitter 15 --loss 0.05) ;;  # 120 ± 30 ms
    awful) link=(--delay 125 --loss 0.02 --dup 0.02 --reorder 0.05) ;;
    kill|strangers|backout) link=(--delay 10) ;;
    *) echo "net_test: unknown case $case_name"; exit 2 ;;
esac

fail() { echo "net_test $case_name: $*"; for f in "$work"/*/err "$work"/relay.err; do echo "--- $f"; tail -5 "$f"; done; exit 1; }

# A two-player battle with bots on both sides: the host's --frames is the session's.
common=(--data "$data" --start 0 --players 2 --chars 0,1 --invincible)
# Every case logs its sounds: after rollbacks the effects heard match the replay's.
host_extra=(--random-input 11 --audio-log "$work/host/audio")
join_extra=(--random-input 22 --audio-log "$work/join/audio")
if [ "$case_name" = backout ]; then
    # Through the title: the host cancels the character select at frame 100.
    common=(--data "$data")
    printf '100 x\n102\n' > "$work/host/input"
    host_extra=(--input "$work/host/input" --state "$work/host/state")
    join_extra=(--state "$work/join/state")
fi
"$sim" "${common[@]}" --save "$work/host/savedata.bin" --host "$host_port" --frames "$frames" \
    "${host_extra[@]}" >"$work/host/out" 2>"$work/host/err" &
host_pid=$!
"$relay" --listen "$relay_port" --to "$host_port" --seed 7 "${link[@]}" 2>"$work/relay.err" &
relay_pid=$!
# The host says when it listens; the join side starts then (a generous limit).
for _ in $(seq 1 300); do grep -q "waiting for the other player" "$work/host/err" && break; sleep 0.1; done
"$sim" "${common[@]}" --save "$work/join/savedata.bin" --join "127.0.0.1:$relay_port" \
    "${join_extra[@]}" >"$work/join/out" 2>"$work/join/err" &
join_pid=$!
# The game is under way once the join side has logged sounds (a generous limit).
under_way() {
    for _ in $(seq 1 1200); do [ -s "$work/join/audio" ] && return 0; sleep 0.1; done
    fail "the join side never started playing"
}

if [ "$case_name" = kill ]; then
    # Wait for the game to be under way (the join side has run frames), then kill it.
    under_way
    sleep 1
    cp "$work/host/savedata.bin" "$work/host/before"
    # Taken away: the host must write it again (settings and earlier records), counting nothing of this game.
    rm -f "$work/host/savedata.bin"
    kill -9 "$join_pid"
    wait "$join_pid" 2>/dev/null
    killed_at=$(date +%s.%N)
    wait "$host_pid"; status=$?
    ended_at=$(date +%s.%N)
    took=$(echo "$ended_at - $killed_at" | bc)
    grep -q "has not answered for 3 seconds" "$work/host/err" || fail "the host did not say the peer went silent"
    [ "$status" = 3 ] || fail "host exit status $status, expected 3"
    (( $(echo "$took < 6" | bc) )) || fail "the host took $took s to end"
    [ ! -e "$work/host/last.pmr" ] || fail "a broken game left a recording"
    [ -e "$work/host/savedata.bin" ] || fail "the host did not write its save after the broken game"
    cmp -s "$work/host/before" "$work/host/savedata.bin" || fail "the host's save changed"
    echo "net_test kill: the host ended ${took}s after the peer died, status 3"
    exit 0
fi

if [ "$case_name" = backout ]; then
    wait "$host_pid"; host_status=$?
    wait "$join_pid"; join_status=$?
    grep '^net ' "$work/host/out" "$work/join/out"
    [ "$host_status" = 0 ] || fail "host exit status $host_status"
    [ "$join_status" = 0 ] || fail "join exit status $join_status"
    host_end=$(sed -n 's/^net end=done frames=\([0-9]*\) .*/\1/p' "$work/host/out")
    join_end=$(sed -n 's/^net end=done frames=\([0-9]*\) .*/\1/p' "$work/join/out")
    [ -n "$host_end" ] && [ "$host_end" = "$join_end" ] || fail "the two did not end on one frame ($host_end, $join_end)"
    [ "$host_end" -lt 200 ] || fail "the session went on to frame $host_end after the host backed out"
    # Neither got past the main menu the character select fell back to.
    for side in host join; do
        grep -o '"titleScreen":[0-9-]*' "$work/$side/state" | grep -qv '"titleScreen":[01]$' &&
            fail "$side opened another title screen online"
    done
    echo "net_test backout: both ended on frame $host_end at the main menu"
    exit 0
fi

if [ "$case_name" = strangers ]; then
    under_way
    python3 - "$host_port" <<'PY'
import socket, struct, sys, random
port = int(sys.argv[1])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
r = random.Random(5)
def send(b): s.sendto(b, ("127.0.0.1", port))
for _ in range(200): send(bytes(r.randrange(256) for _ in range(r.randrange(1, 1500))))
# Well-formed packets of ours from a third party: a hello, an input with a frame of 2^31,
# one claiming 2^30 - 1, a bye.
send(b"PM\x01\x01\x00\x00\x00\x00\x05" + b"1.0.0" + b"\x00" * 12)
for first in (1 << 31, (1 << 30) - 1):
    send(b"PM\x01\x06\x01\x00\x00\x00" + struct.pack("<III", first, first, first) + b"\x01\x00\x00\x00")
send(b"PM\x01\x07\x01\x00\x00\x00\x03")
PY
fi

wait "$host_pid"; host_status=$?
wait "$join_pid"; join_status=$?
kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null
grep '^net ' "$work/host/out" | sed 's/^/host: /'
grep '^net ' "$work/join/out" | sed 's/^/join: /'
tail -1 "$work/relay.err"
[ "$host_status" = 0 ] || fail "host exit status $host_status"
[ "$join_status" = 0 ] || fail "join exit status $join_status"
grep -q "^net end=done frames=$frames " "$work/host/out" || fail "the host did not run its $frames frames to the end"
grep -q "^net end=done frames=$frames " "$work/join/out" || fail "the join side did not end on frame $frames"
cmp -s "$work/host/last.pmr" "$work/join/last.pmr" || fail "the two last.pmr differ"
"$sim" --data "$data" --save "$work/host/savedata.bin" --replay "$work/host/last.pmr" \
    --audio-log "$work/replay.audio" >"$work/replay.out" 2>&1 ||
    fail "--replay does not confirm last.pmr: $(head -1 "$work/replay.out")"
# Sounds: the music starts as often as in the replay (never again for a
# rollback); effects are neither doubled nor lost beyond a guess that was wrong
# now and then (within 5 % of the replay's count).
want_bgm=$(grep -c ' bgm ' "$work/replay.audio")
want_se=$(grep -c ' se ' "$work/replay.audio")
for side in host join; do
    bgm=$(grep -c ' bgm ' "$work/$side/audio")
    se=$(grep -c ' se ' "$work/$side/audio")
    [ "$bgm" = "$want_bgm" ] || fail "$side started the music $bgm times, the replay $want_bgm"
    diff=$((se > want_se ? se - want_se : want_se - se))
    [ $((diff * 100)) -le $((want_se * 5)) ] || fail "$side played $se effects, the replay $want_se"
    echo "$side: music started $bgm times, $se effects (the replay: $want_bgm, $want_se)"
done
echo "net_test $case_name: both ended on frame $frames, last.pmr identical and confirmed"
