#!/usr/bin/env bash
# format.sh SOURCE_DIR: fails when any C++ file of the program, its tests or its benchmarks differs from
# what clang-format makes of it under the root .clang-format.
set -euo pipefail
cd "$1"
mapfile -t files < <(find state model raster plot app platform tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#files[@]} -gt 0 ] || { echo "no C++ sources found under $1" >&2; exit 1; }
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format asks"
