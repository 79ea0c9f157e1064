#!/usr/bin/env bash
# The soak: long random games in one process each, checked for what a player
# would notice after an hour (a crash, a sanitiser report, a leak, memory that
# keeps growing, an area never reached).
#
#   tools/soak/soak.sh [--sanitised] [--seeds "1 2 3"] [--draw-every N]
#
# For every seed, two runs of permoka-sim with --random-input SEED --soak:
#  - "loops": two invincible players from "1-A" through three whole loops
#    (133,000 frames): every area reached, loop 3 begun, and memory at the
#    end no more than a little above where the first loop ended.
#  - "games": two players from the title, not invincible, for 120,000 frames:
#    game after game ends in a game over, the records change, the title starts
#    the next one; memory as the last game starts no more than a little above
#    the first game's start.
# --sanitised configures and builds build-asan/ (AddressSanitizer and
# UndefinedBehaviorSanitizer, permoka-sim only) and runs that: any report or
# leak fails the run. Without it, build/ must hold a built permoka-sim.
# --draw-every N (default 10) makes the picture every Nth frame only: the
# drawing is SDL's own and would otherwise take nine tenths of the time.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$top"

seeds="1 2 3 4"
sanitised=0
drawEvery=10
loopFrames=133000
gameFrames=120000
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitised) sanitised=1 ;;
        --seeds) seeds="$2"; shift ;;
        --draw-every) drawEvery="$2"; shift ;;
        *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

if [ "$sanitised" = 1 ]; then
    build="$top/build-asan"
    started=$SECONDS
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPERMOKA_SANITIZE=ON -DPERMOKA_TESTS=OFF > /dev/null
    cmake --build "$build" -j "${PERMOKA_JOBS:-$(nproc)}" --target permoka-sim > /dev/null
    echo "soak: sanitised build took $((SECONDS - started)) s"
else
    build="$top/build"
fi
sim="$build/tools/sim/permoka-sim"
data="$build/data"
[ -x "$sim" ] || { echo "soak.sh: no $sim; build first (./test.sh)" >&2; exit 1; }

# A report stops the run at once and fails it; leaks are reported at exit.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:quarantine_size_mb=32"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$top/tools/lsan.supp:print_suppressions=0"

work="$(mktemp -d /tmp/permoka-soak-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0

field() { sed -n "s/.*[ ]$1=\([^ ]*\).*/\1/p" <<< "$2"; }

fail() {
    echo "soak FAILED ($1): $2" >&2
    failures=$((failures + 1))
}

# A save whose score table every game enters, so the records visibly change.
low_save() {
    printf '100\r\n100\r\n64\r\n16\r\n512\r\n32768\r\n64\r\n16\r\n512\r\n32768\r\n' > "$1"
    for _ in $(seq 10); do printf '0\r\n' >> "$1"; done
    for _ in $(seq 18); do printf '0\r\n' >> "$1"; done
    printf '0\r\n1\r\n' >> "$1"
}

run() {  # name, then permoka-sim arguments; prints the soak line
    local name="$1"; shift
    local started=$SECONDS status=0
    "$sim" --data "$data" --soak --draw-every "$drawEvery" "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    local line
    line="$(grep '^soak ' "$work/$name.out" || true)"
    echo "$name ($((SECONDS - started)) s): $line"
    if [ "$status" != 0 ] || [ -z "$line" ]; then
        fail "$name" "exit status $status"
        tail -n 30 "$work/$name.err" >&2
    elif grep -qE 'runtime error|AddressSanitizer|LeakSanitizer' "$work/$name.err"; then
        fail "$name" "sanitiser report"
        grep -m 5 -E 'runtime error|AddressSanitizer|LeakSanitizer' "$work/$name.err" >&2
    fi
    last_line="$line"
}

# Memory may sit a little above the reference point (allocator caches), never
# keep growing with the game. In the sanitised build the resident size swings
# by tens of megabytes with the quarantine of freed memory, so there the live
# heap that the sanitiser counts is checked instead.
flat() {  # name, what, reference kB, later kB
    local allowed=$(( $3 / 20 + 8192 ))
    if [ "$4" -gt $(( $3 + allowed )) ]; then
        fail "$1" "memory grew from $3 kB to $4 kB ($2)"
    fi
}
memory=rss
[ "$sanitised" = 1 ] && memory=heap

chars=("0,1" "1,2" "2,0")
index=0
for seed in $seeds; do
    pair="${chars[$((index % 3))]}"
    index=$((index + 1))

    run "loops-$seed" --save "$work/loops-$seed.bin" --start 0 --players 2 --chars "$pair" --invincible \
        --random-input "$seed" --frames "$loopFrames"
    line="$last_line"
    if [ -n "$line" ]; then
        [ "$(field areas_reached "$line")" = 15 ] || fail "loops-$seed" "areas missed: $(field missing "$line")"
        [ "$(field max_loop "$line")" -ge 3 ] || fail "loops-$seed" "three loops not completed"
        [ "$(field game_overs "$line")" = 0 ] || fail "loops-$seed" "invincible players lost the game"
        # The first loop has loaded every area: from its end (back at "1-A") to
        # the end of the run (just into "1-A" of loop 3) nothing may pile up.
        flat "loops-$seed" "$memory, first loop to the end" "$(field ${memory}_first_wrap_kb "$line")" \
            "$(field ${memory}_end_kb "$line")"
    fi

    low_save "$work/games-$seed.bin"
    run "games-$seed" --save "$work/games-$seed.bin" --players 2 --random-input "$seed" --frames "$gameFrames"
    line="$last_line"
    if [ -n "$line" ]; then
        games="$(field games "$line")"
        [ "$games" -ge 5 ] || fail "games-$seed" "only $games games"
        [ "$(field game_overs "$line")" -ge $((games - 1)) ] || fail "games-$seed" "games did not end in a game over"
        [ "$(field records_updated "$line")" -ge 1 ] || fail "games-$seed" "the records never changed"
        [ "$(sed -n 11p "$work/games-$seed.bin" | tr -d '\r')" != 0 ] || fail "games-$seed" "no score was saved"
        # Measured as each game starts, so the same things are loaded each time.
        # A picture is turned into ARGB at its first draw and kept for the run,
        # so the first games still add the pictures of the areas they reach
        # (about 9 MB in all): the reference is the game halfway through.
        flat "games-$seed" "$memory, the middle game to the last" "$(field ${memory}_half_kb "$line")" \
            "$(field ${memory}_last_game_kb "$line")"
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "soak: $failures failure(s)" >&2
    exit 1
fi
echo "soak: passed"
