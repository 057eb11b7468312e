#!/usr/bin/env bash
# The web edition: installs what is missing (Debian's emscripten), builds it into build-web/ and serves
# build-web/site on http://127.0.0.1:8000/ (PORT picks another port, PORT=0 any free one) to one person;
# a class should put build-web/site on a real web server. `web.sh build` only builds; `web.sh serve [SITE]`
# only serves a site built before (build-web/site unless SITE names another). A connection that has not
# sent a whole request within IDLE seconds (30), however slowly it trickles in, is closed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
port=${PORT:-8000} idle=${IDLE:-30} site=$top/build-web/site
# typed text as a message quotes it: 40 characters at most, cut with an ellipsis
short() { if [ ${#1} -le 40 ]; then printf '%s' "$1"; else printf '%s…' "${1:0:39}"; fi; }
if [ "${1:-}" != build ] && ! { [[ $port =~ ^[0-9]{1,5}$ ]] && ((10#$port <= 65535)); }; then
    echo "web.sh: PORT must be a port number, 0 to 65535 (0: any free one), not '$(short "$port")'" >&2
    exit 2
fi
if [ "${1:-}" != build ] && ! [[ $idle =~ ^0*[1-9][0-9]{0,4}$ ]]; then
    echo "web.sh: IDLE must be a number of seconds, 1 to 99999, not '$(short "$idle")'" >&2
    exit 2
fi
if [ "${1:-}" = serve ]; then
    site=${2:-$site}
    [ -f "$site/index.html" ] || { echo "web.sh: no site built in $site (bash scripts/web.sh build)" >&2; exit 2; }
else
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
fi
# Python's development server, for one person trying the site out. The address is printed only once the
# port is ours; a busy port is named in one line. A path the file system cannot take (a NUL byte, a lone
# surrogate) is the client's mistake, answered 400; anything else that goes wrong with one request is one
# line here, never a traceback, and the server goes on.
exec python3 -c '
import http.server, socket, sys, threading
port, site, idle = int(sys.argv[1], 10), sys.argv[2], int(sys.argv[3], 10)

class Handler(http.server.SimpleHTTPRequestHandler):
    timeout = idle  # on the socket: a connection that sends or takes nothing for so long is closed

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    # The whole request within idle seconds, not each byte of it: a client trickling a byte now and then
    # would hold its thread for ever. Past that time the connection is shut, which ends the read.
    def handle_one_request(self):
        self.cutoff = False
        self.late = threading.Timer(idle, self.cut)
        self.late.start()
        try:
            super().handle_one_request()
        finally:
            self.late.cancel()

    # A request read whole is answered (the answer bounded by the timeout on the socket); one cut short is
    # not, for nobody waits for its answer.
    def parse_request(self):
        ok = not self.cutoff and super().parse_request()
        self.late.cancel()
        if self.cutoff:
            self.close_connection = True
        return ok and not self.cutoff

    def cut(self):
        self.cutoff = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def send_head(self):
        try:
            return super().send_head()
        except ValueError:
            self.send_error(400, "Malformed path")
            return None

class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 1024  # a burst of connections waits to be accepted rather than being refused (5)

    def handle_error(self, request, address):
        print(f"web.sh: a request from {address[0]} failed: {sys.exc_info()[1]!r}", file=sys.stderr, flush=True)

try:
    server = Server(("127.0.0.1", port), Handler)
except OSError as e:
    sys.exit(f"web.sh: cannot serve on 127.0.0.1:{port}: {e.strerror}; PORT=0 picks a free port")
print(f"Tidalscope: http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$port" "$site" "$((10#$idle))"
