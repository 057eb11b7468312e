#!/usr/bin/env bash
# snapshot.sh OUT.png [keys...]: runs the viewer on a private virtual display, presses the given xdotool
# keys (e.g. Right 2), saves the window as OUT.png, prints its path and closes the viewer. TIDALSCOPE_BIN
# picks another viewer than build/tidalscope.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
source "$top/scripts/xvfb.sh"
xvfb= viewer=
trap 'kill $viewer $xvfb 2>/dev/null || true' EXIT
private_display
viewer_window "${TIDALSCOPE_BIN:-$top/build/tidalscope}"
for k in "$@"; do xdotool key --window "$win" "$k" 2>/dev/null; done
sleep 1
xwd -silent -id "$win" | convert xwd:- "png:$out"
echo "$out"
