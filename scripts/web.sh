#!/usr/bin/env bash
# The web edition: installs what is missing (Debian's emscripten), builds it into build-web/ and serves
# build-web/site on http://127.0.0.1:8000/ (PORT picks another port, PORT=0 any free one) to one person;
# a class should put build-web/site on a real web server. `web.sh build` only builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
port=${PORT:-8000}
if [ "${1:-}" != build ] && ! { [[ $port =~ ^[0-9]{1,5}$ ]] && ((10#$port <= 65535)); }; then
    echo "web.sh: PORT must be a port number, 0 to 65535 (0: any free one), not '$port'" >&2
    exit 2
fi
bash "$top/scripts/deps.sh" run web
# Emscripten's optimiser looks for its node modules here. Debian ships its system libraries prebuilt (a
# frozen cache under /usr/share/emscripten), so nothing is built or written outside the repository.
export NODE_PATH=/usr/share/nodejs
# every warning an error, as in the desktop builds of configure.sh (emcmake must wrap cmake itself)
emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DTIDALSCOPE_TESTS=OFF -DTIDALSCOPE_BENCH=OFF -DTIDALSCOPE_E2E=OFF >/dev/null
cmake --build "$top/build-web" -j2
echo "site: $top/build-web/site ($(du -cb "$top"/build-web/site/* | tail -1 | cut -f1) bytes)"
[ "${1:-}" = build ] && exit 0
# Python's development server, for one person trying the site out. The address is printed only once the
# port is ours; a busy port is named in one line.
exec python3 -c '
import functools, http.server, sys
port, site = int(sys.argv[1], 10), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as e:
    sys.exit(f"web.sh: cannot serve on 127.0.0.1:{port}: {e.strerror}; PORT=0 picks a free port")
print(f"Tidalscope: http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$port" "$top/build-web/site"
