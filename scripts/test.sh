#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, its tests and benchmarks, the web edition) and
# runs every test through ctest: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and the
# fuzz targets first, then the unit, real-window, browser, script, package and lint tests of the normal
# build, whose summary closes the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" run test web
(cd "$top" && npm ci --no-audit --no-fund --loglevel=error)
bash "$top/scripts/build.sh"
bash "$top/scripts/web.sh" build
bash "$top/scripts/sanitize.sh"
cd "$top/build"
ctest --output-on-failure --timeout 600 -j2
