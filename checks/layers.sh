#!/usr/bin/env bash
# layers.sh SOURCE_DIR: fails when an include or import runs against the tree's direction: state/, model/,
# raster/ and plot/ never name app/ or platform/; state/ names nothing above it; nothing outside tests/
# takes a file from tests/ (the benchmarks link the stand-ins, they do not include them).
set -euo pipefail
cd "$1"
bad=0
# rule FOLDERS PATTERN WHY: every line of the folders' sources that matches is a fault.
rule() {
    local found
    found=$(grep -rnE "$2" $1 --include='*.cpp' --include='*.h' --include='*.mjs' --include='*.js' || true)
    if [ -n "$found" ]; then
        printf '%s\n%s\n' "$3:" "$found" >&2
        bad=1
    fi
}
rule "state model raster plot" '#include "(app|platform)/' "the program's lower layers include the shell or the platform"
rule "state" '#include "(model|raster|plot)/' "the state includes what sits on it"
rule "state model raster plot app platform tools bench scripts web" \
    '#include "(tests/|gl_recorder|gl_digest|gl_surface|fuzz_gl|test_state)|from .*tests/' \
    "a file outside tests/ takes one from tests/"
[ "$bad" = 0 ] || exit 1
echo "includes and imports run one way"
