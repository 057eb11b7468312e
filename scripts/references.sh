#!/usr/bin/env bash
# Regenerates the reference pictures of the real-window tests (tests/e2e/reference/*.png): the viewer in a
# real window on a private virtual display, with exact software colours, driven by xdotool key presses and
# saved once its picture holds still. Look at every picture before committing it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/tests/e2e/reference
bash "$top/scripts/configure.sh" build
cmake --build "$top/build" --target tidalscope >/dev/null
source "$top/scripts/xvfb.sh"
xvfb= viewer=
trap 'kill $viewer $xvfb 2>/dev/null || true' EXIT
export GALLIUM_DRIVER=softpipe
private_display

# shot NAME [KEY COUNT]...: a fresh viewer, the keys pressed COUNT times each, the settled window as NAME.png
shot() {
    local name=$1 prev= now
    shift
    viewer_window "$top/build/tidalscope"
    while [ $# -gt 0 ]; do
        xdotool key --window "$win" --repeat "$2" --delay 1 "$1" 2>/dev/null
        shift 2
    done
    for _ in $(seq 60); do
        sleep 0.5
        now=$(xwd -silent -id "$win" | md5sum)
        [ "$now" = "$prev" ] && break
        prev=$now
    done
    xwd -silent -id "$win" | convert xwd:- -define png:exclude-chunks=date,time PNG24:"$dir/$name.png"
    kill "$viewer"
    wait "$viewer" 2>/dev/null || true
    echo "$dir/$name.png"
}

mkdir -p "$dir"
shot start
shot view2 2 1
shot nolabels l 1
shot f0.001 Left 99
shot f0.500 Right 400
