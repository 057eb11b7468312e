#!/usr/bin/env bash
# configure.sh DIR [CMAKE OPTIONS...]: configures the tree into DIR (under the top folder) as the scripts
# build it: a release build whose every warning is an error; later options override these. Quiet unless it
# fails. configure.sh --viewer: build-viewer/, which run.sh and orbits.sh share, configured alike by both (so
# neither changes the other's cache): the programs alone, no tests or benchmarks, and a warning stays a
# warning, as a newer compiler on the user's machine may warn where ours does not.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
if [ "$dir" = --viewer ]; then
    dir=build-viewer
    set -- -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF -DTIDALSCOPE_TESTS=OFF -DTIDALSCOPE_BENCH=OFF -DTIDALSCOPE_E2E=OFF "$@"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
