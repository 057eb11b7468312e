#!/usr/bin/env bash
# The web edition: installs what is missing (Debian's emscripten), builds it into build-web/ and serves
# build-web/site on http://127.0.0.1:8000/ (PORT picks another port). `web.sh build` only builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if ! dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q 'ok installed'; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends emscripten
fi
# Emscripten's optimiser looks for its node modules here. Debian ships its system libraries prebuilt (a
# frozen cache under /usr/share/emscripten), so nothing is built or written outside the repository.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DTIDALSCOPE_TESTS=OFF -DTIDALSCOPE_BENCH=OFF -DTIDALSCOPE_E2E=OFF >/dev/null
cmake --build "$top/build-web" -j2
echo "site: $top/build-web/site ($(du -cb "$top"/build-web/site/* | tail -1 | cut -f1) bytes)"
[ "${1:-}" = build ] && exit 0
port=${PORT:-8000}
echo "Tidalscope: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$top/build-web/site"
