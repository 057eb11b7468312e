#!/usr/bin/env bash
# Regenerates platform/font9x15.h from the real GLUT font: builds fontgen, runs it in a window on a private
# virtual display with exact software colours, and writes its table over the committed one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target fontgen >/dev/null
for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
DISPLAY=":$n" GALLIUM_DRIVER=softpipe "$top/build/fontgen" >"$top/platform/font9x15.h.new"
mv "$top/platform/font9x15.h.new" "$top/platform/font9x15.h"
echo "$top/platform/font9x15.h"
