#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark, printing the medians: compute-only frames
# (do-nothing OpenGL) and frames in a real 800 x 600 window (on a private
# Xvfb when no DISPLAY is set). Extra arguments go to each benchmark program, e.g. --benchmark_filter=frame.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" run test web
bash "$top/scripts/configure.sh" build
cmake --build "$top/build" -j"$(nproc)" --target frame_compute frame_window motion integrator orbits tubes >/dev/null
cd "$top/build/bench"
for b in frame_compute frame_window motion integrator orbits tubes; do
    echo "== $b"
    # the aggregates and the sweeps' own medians; the library's note about its own build type is dropped
    ./"$b" "$@" 2>&1 | { grep -v 'Library was built as DEBUG' || true; } |
        { grep -E '^(Run on|Load Average|GL_RENDERER|one period|ours / odeint)|_median|sweep/.*median_ms|^-|^Benchmark' || true; } | uniq
done

# The web edition's frames and its moving bodies, timed inside headless Chromium, and the instructions of
# its frames counted.
echo "== web_frames"
bash "$top/scripts/web.sh" build >/dev/null
[ -d "$top/node_modules/playwright-core" ] || (cd "$top" && npm ci --no-audit --no-fund >/dev/null)
node "$top/bench/web_frames.mjs"
echo "== web_body"
node "$top/bench/web_body.mjs"
echo "== web_page"
node "$top/bench/web_page.mjs"
echo "== web_orbits"
node "$top/bench/web_orbits.mjs"
echo "== wasm_instructions"
bash "$top/bench/wasm_instructions.sh"
