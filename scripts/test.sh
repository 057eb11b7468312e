#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, real-window and the checks) through ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --timeout 600 -j2
bash "$top/scripts/sanitize.sh"
