#!/usr/bin/env bash
# Machine instructions per frame of the web build's WebAssembly in each view, as V8's optimising compiler
# makes them (Node, no baseline tier), counted by callgrind: the difference between 60 and 10 frames over 50.
# V8 runs predictable: no background threads, nothing timed, so a count repeats to within 0.1 % where
# without it runs of one build differed by up to 8 % in the Lagrangian view.
# Needs the built site (bash scripts/web.sh build) and valgrind. Extra argument: another .wasm to count.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
wasm=${1:-$top/build-web/wasm/tidalscope.wasm}
[ -f "$wasm" ] || { echo "$wasm is missing: build the web edition first: bash scripts/web.sh build" >&2; exit 1; }
count() { # view frames
    valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        node --predictable --no-liftoff --no-wasm-tier-up "$top/bench/wasm_frames.mjs" "$wasm" "$1" "$2" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
for view in 1 2; do
    few=$(count "$view" 10) many=$(count "$view" 60)
    name=$([ "$view" = 1 ] && echo normal_view || echo lagrange_view)
    echo "wasm_instructions/$name  $(((many - few) / 50)) per frame"
done
