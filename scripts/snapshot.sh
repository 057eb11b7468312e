#!/usr/bin/env bash
# snapshot.sh OUT.png [keys...]: runs the viewer on a private virtual display, presses the given xdotool
# keys (e.g. Right 2), saves the window as OUT.png, prints its path and closes the viewer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
trap 'kill $viewer $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
"$top/build/tidalscope" >/dev/null &
viewer=$!
win=
for _ in $(seq 100); do
    win=$(xdotool search --name '^Tidalscope$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.05
done
[ -n "$win" ] || { echo "the viewer did not open its window" >&2; exit 1; }
for k in "$@"; do xdotool key --window "$win" "$k" 2>/dev/null; done
sleep 1
xwd -silent -id "$win" | convert xwd:- "png:$out"
echo "$out"
