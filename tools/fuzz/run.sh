#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang into build-fuzz/ and runs
# each for a while, all at once, one core each.
#
#   tools/fuzz/run.sh [SECONDS] [TARGET...]      (default 600 s, every target)
#
# Each works on a scratch copy of its seed corpus (build-fuzz/corpus/NAME/, kept
# between runs) and leaves what it found in build-fuzz/found/NAME/. An input that
# crashed, hung or leaked is a fault: fix it, then copy the input into
# tests/fuzz/regressions/NAME/ so the ordinary test run replays it for good.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-600}"
shift || true
command -v clang++ > /dev/null || { echo "clang++ and its fuzzer runtime are needed: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DPERMOKA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$top/build-fuzz" -j "$(nproc)" > /dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$top"/tests/fuzz/*_fuzz.cpp; do
        name="$(basename "$source" _fuzz.cpp)"
        targets+=("$name")
    done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
pids=()
for name in "${targets[@]}"; do
    corpus="$top/build-fuzz/corpus/$name"
    found="$top/build-fuzz/found/$name"
    mkdir -p "$corpus" "$found"
    cp -n "$top/tests/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
    cp -n "$top/tests/fuzz/regressions/$name/"* "$corpus/" 2>/dev/null || true
    dict=()
    [ -f "$top/tests/fuzz/$name.dict" ] && dict=(-dict="$top/tests/fuzz/$name.dict")
    ( cd "$found" && "$top/build-fuzz/tests/fuzz/${name}_fuzzer" "$corpus" "${dict[@]}" \
          -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
          -print_final_stats=1 > "$top/build-fuzz/$name.log" 2>&1 ) &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    name="${targets[$i]}"
    if wait "${pids[$i]}"; then result="clean"; else result="FAULT (see build-fuzz/$name.log)"; status=1; fi
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$top/build-fuzz/$name.log" | grep -o '[0-9]*$' || echo '?')"
    echo "$name: $runs executions in ${seconds} s, $result"
done
exit $status
