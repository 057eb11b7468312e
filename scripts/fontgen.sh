#!/usr/bin/env bash
# Regenerates platform/font9x15.h from the real GLUT font: builds fontgen, runs it in a window on a private
# virtual display with exact software colours, and writes its table over the committed one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/configure.sh" build
cmake --build "$top/build" --target fontgen >/dev/null
source "$top/scripts/xvfb.sh"
xvfb=
trap 'kill $xvfb 2>/dev/null || true' EXIT
private_display
GALLIUM_DRIVER=softpipe "$top/build/tools/fontgen" >"$top/platform/font9x15.h.new"
mv "$top/platform/font9x15.h.new" "$top/platform/font9x15.h"
echo "$top/platform/font9x15.h"
