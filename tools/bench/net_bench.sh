#!/usr/bin/env bash
# Online play under each link condition: two permoka-sim peers through
# permoka-relay on 127.0.0.1, a two-player battle of random players on a busy
# area, then one line of figures per side and condition. Prints, asserts nothing.
#
#   tools/bench/net_bench.sh BUILD_DIR [FRAMES] [AREA]     (default 3600 frames, area 12)
#
# Figures: rollbacks per second, frames re-simulated (mean, max), the cost of
# the worst frames (p99 and max: the present frame with its picture plus the
# rollbacks done before it) and of the worst rollback alone, frames held
# waiting for the peer and for time sync, bytes per second each way.
set -uo pipefail
build="${1:?build directory}"
frames="${2:-3600}"
area="${3:-12}"
sim="$build/tools/sim/permoka-sim"
relay="$build/tools/net/permoka-relay"
work="$(mktemp -d "${TMPDIR:-/tmp}/permoka-netbench.XXXXXX")"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
conditions=(
    "0ms|--delay 0"
    "40±10ms|--delay 20 --jitter 5"
    "120±30ms,5%loss|--delay 60 --jitter 15 --loss 0.05"
    "250ms,2%loss,dup,reorder|--delay 125 --loss 0.02 --dup 0.02 --reorder 0.05"
)
printf "%-26s %-4s %8s %9s %8s %8s %9s %9s %11s %6s %6s %9s %9s %s\n" condition side rollb/s resim_mean resim_max \
    rtt_ms frame_p99 frame_max rollback_max wait_p wait_s sent_B/s recv_B/s end
n=0
for c in "${conditions[@]}"; do
    name="${c%%|*}"
    read -r -a link <<<"${c#*|}"
    n=$((n + 1))
    port=$((23000 + ($$ % 500) * 10 + n * 2))
    mkdir -p "$work/$n/h" "$work/$n/j"
    common=(--data "$build/data" --start "$area" --players 2 --chars 0,1 --invincible)
    "$sim" "${common[@]}" --save "$work/$n/h/s.bin" --host "$port" --frames "$frames" --random-input 3 \
        >"$work/$n/h/out" 2>"$work/$n/h/err" &
    hp=$!
    "$relay" --listen $((port + 1)) --to "$port" --seed 7 "${link[@]}" 2>/dev/null &
    rp=$!
    for _ in $(seq 1 300); do grep -q "waiting for" "$work/$n/h/err" && break; sleep 0.1; done
    "$sim" "${common[@]}" --save "$work/$n/j/s.bin" --join "127.0.0.1:$((port + 1))" --random-input 4 \
        >"$work/$n/j/out" 2>"$work/$n/j/err"
    wait "$hp"
    kill "$rp" 2>/dev/null
    wait "$rp" 2>/dev/null
    for side in h j; do
        line=$(grep '^net ' "$work/$n/$side/out")
        get() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $line"; }
        secs=$(echo "scale=3; $(get frames) / 60" | bc)
        printf "%-26s %-4s %8.2f %9s %8s %8s %9s %9s %11s %6s %6s %9.0f %9.0f %s\n" "$name" "$side" \
            "$(echo "scale=3; $(get rollbacks) / $secs" | bc)" "$(get resim_mean)" "$(get resim_max)" "$(get rtt_ms)" \
            "$(get frame_us_p99)" "$(get frame_us_max)" "$(get rollback_us_max)" "$(get waits_peer)" \
            "$(get waits_sync)" "$(echo "$(get sent_bytes) / $secs" | bc)" "$(echo "$(get received_bytes) / $secs" | bc)" \
            "$(get end)"
    done
done
echo "(costs in µs; side h = host, j = join; wait_p/wait_s = frames held for the peer / for time sync)"
