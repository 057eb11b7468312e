#!/usr/bin/env bash
# configure.sh DIR [CMAKE OPTIONS...]: configures the tree into DIR (under the top folder) as the scripts
# build it: a release build whose every warning is an error; later options override these. Quiet unless it
# fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
