#!/usr/bin/env bash
# Records the real game's mix as the mixer writes it, through SDL's disk audio
# driver, while xdotool plays: the title alone, a quiet one-player battle, or a
# busy two-player one. Writes OUT.wav (16-bit stereo) and OUT.png (a
# spectrogram to look at), and prints peak, RMS and full-scale samples.
#
#   tools/sound/capture.sh [--build DIR] [--seconds N] [--s16] title|quiet|busy OUT
#
# Needs xdotool and sox; starts its own Xvfb (display :57, or $CAPTURE_DISPLAY)
# when DISPLAY is not set. --s16 reads captures of builds that mixed in 16 bits.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$top/build"; seconds=30; format=()
while [ $# -gt 2 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2;;
        --seconds) seconds="$2"; shift 2;;
        --s16) format=(--s16); shift;;
        *) echo "unknown option $1" >&2; exit 2;;
    esac
done
[ $# -eq 2 ] || { sed -n 2,11p "$0" >&2; exit 2; }
mode="$1"; out="$2"
case "$mode" in title|quiet|busy) ;; *) echo "mode must be title, quiet or busy" >&2; exit 2;; esac
for tool in xdotool sox; do command -v $tool >/dev/null || { echo "capture.sh needs $tool" >&2; exit 1; }; done

work="$(mktemp -d)"
xvfb=""
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY="${CAPTURE_DISPLAY:-:57}"
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & xvfb=$!
    sleep 1
fi

# A run directory of its own: the data linked in, a fresh save beside it.
for d in img bin se bgm; do ln -s "$build/data/$d" "$work/$d"; done
cd "$work"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" "$build/permoka" >/dev/null 2>&1 & game=$!
sleep 4  # the title's music starts after 100 frames
tap() { xdotool keydown "$@" sleep 0.06 keyup "$@"; }
if [ "$mode" = title ]; then
    sleep $(( seconds > 6 ? seconds - 6 : 1 )); tap Down; sleep 0.5; tap Up; sleep 4
else
    # One player (quiet) or two (busy): pick the characters, then play.
    [ "$mode" = busy ] && { tap Down; sleep 0.3; }
    tap c; sleep 0.4; tap c; sleep 0.3
    [ "$mode" = busy ] && tap backslash
    sleep 2
    end=$(( $(date +%s) + seconds )); t=0
    while [ "$(date +%s)" -lt $end ]; do
        if [ "$mode" = busy ]; then
            # Both fire as fast as they tap, jump now and then, and wander.
            case $(( (t / 30) % 4 )) in 0) move="Right KP_6";; 1) move="KP_4";; 2) move="Left";; *) move="KP_4";; esac
            xdotool keydown $move x slash sleep 0.05 keyup x slash sleep 0.06
            (( t % 12 == 0 )) && tap c backslash
            (( t % 30 == 29 )) && xdotool keyup $move
        else
            # Walks to and fro without firing.
            case $(( (t / 20) % 2 )) in 0) move=Right;; *) move=Left;; esac
            xdotool keydown $move sleep 0.1 keyup $move
        fi
        t=$((t + 1))
    done
fi
kill -TERM $game; wait $game || true

"$build/tools/sound/permoka-mix" wav "$work/mix.raw" "$out.wav" "${format[@]}"
sox "$out.wav" -n remix - gain -3 rate 11025 spectrogram -x 1600 -y 400 -t "permoka $mode" -o "$out.png"
"$build/tools/sound/permoka-mix" stat "$work/mix.raw" "${format[@]}" --from 4 | sed "s|^[^:]*:|$mode (from 4 s):|"
# How far left and right differ: the RMS of (L-R)/2 against that of (L+R)/2.
side=$(sox "$out.wav" -n trim 4 remix 1v0.5,2v-0.5 stat 2>&1 | awk '/RMS +amplitude/{print $3}')
mid=$(sox "$out.wav" -n trim 4 remix 1v0.5,2v0.5 stat 2>&1 | awk '/RMS +amplitude/{print $3}')
echo "$mode stereo: side rms=$side mid rms=$mid"
echo "wrote $out.wav and $out.png"
