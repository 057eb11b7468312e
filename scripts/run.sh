#!/usr/bin/env bash
# Installs what is missing, builds and starts the viewer. With no X display it runs the viewer on a
# virtual display instead, saves its first frame as tidalscope.png and prints that path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" >/dev/null
bin="$top/build/tidalscope"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$bin" "$@"
fi
out="${TIDALSCOPE_PNG:-$PWD/tidalscope.png}"
exec bash "$top/scripts/snapshot.sh" "$out" "$@"
