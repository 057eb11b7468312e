#!/usr/bin/env bash
# tidy.sh SOURCE_DIR BUILD_DIR: runs clang-tidy with the root .clang-tidy over the program sources, compiled
# as BUILD_DIR/compile_commands.json says, and fails on any warning.
set -euo pipefail
src=$1 build=$2
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build" >&2; exit 1; }
cd "$src"
# the web platform files are compiled by emscripten only, so this build has no compile command for them
mapfile -t files < <(find state model raster plot app platform -type f -name '*.cpp' ! -name glut_web.cpp ! -name page_web.cpp | sort)
[ ${#files[@]} -gt 0 ] || { echo "no program sources found under $src" >&2; exit 1; }
clang-tidy -p "$build" --quiet --warnings-as-errors='*' "${files[@]}"
echo "${#files[@]} files clean under .clang-tidy"
