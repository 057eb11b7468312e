#!/usr/bin/env bash
# tidy.sh SOURCE_DIR BUILD_DIR: runs clang-tidy with the root .clang-tidy over the program sources, compiled
# as BUILD_DIR/compile_commands.json says (the web platform files as emscripten compiles them), and fails on
# any warning.
set -euo pipefail
src=$1 build=$2
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build" >&2; exit 1; }
cd "$src"
# the web platform files are compiled by emscripten only, so this build has no compile command for them
web=(platform/glut_web.cpp platform/page_web.cpp platform/search_web.cpp)
mapfile -t files < <(find state model raster plot app platform -type f -name '*.cpp' ! -name glut_web.cpp ! -name page_web.cpp ! -name search_web.cpp | sort)
[ ${#files[@]} -gt 0 ] || { echo "no program sources found under $src" >&2; exit 1; }
clang-tidy -p "$build" --quiet --warnings-as-errors='*' "${files[@]}"
# They are checked with the flags and headers emscripten's own compiler uses (em++ --cflags). Its target
# makes function statics unguarded (one thread), and only there does bugprone-dynamic-static-initializers
# run, flagging every extern in a header; nothing in the web build is initialised from two threads.
command -v em++ >/dev/null || { echo "em++ is missing: the web files need emscripten (scripts/deps.sh web)" >&2; exit 1; }
read -ra emflags < <(em++ --cflags)
clang-tidy --quiet --warnings-as-errors='*' --checks=-bugprone-dynamic-static-initializers "${web[@]}" -- \
    "${emflags[@]}" -std=c++17 -I"$src"
echo "$((${#files[@]} + ${#web[@]})) files clean under .clang-tidy"
