#!/usr/bin/env bash
# web_port_test.sh TOP: web.sh's server. A busy port is named in one line with a non-zero status, and no
# address is printed that another server answers; PORT=0 takes a free port and prints it, and the page is
# served there; a malformed PORT is refused. The site must be built (bash scripts/web.sh build).
set -uo pipefail
top=$1
tmp=$(mktemp -d)
holder=
server=
trap 'kill $holder $server 2>/dev/null; rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

# A port held by another listener, its number in port.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)
' >"$tmp/port" &
holder=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
port=$(cat "$tmp/port")

PORT=$port timeout 120 bash "$top/scripts/web.sh" >"$tmp/out" 2>"$tmp/err"
status=$?
[ $status -ne 0 ] && [ $status -ne 124 ] || bad "busy port $port: status $status"
[ "$(grep -c '^web.sh: ' "$tmp/err")" -eq 1 ] &&
    grep -q "^web.sh: cannot serve on 127.0.0.1:$port: Address already in use" "$tmp/err" ||
    bad "busy port $port said: $(cat "$tmp/err")"
! grep -q Traceback "$tmp/err" || bad "busy port: a traceback"
! grep -q "http://127.0.0.1:$port/" "$tmp/out" || bad "busy port: its address was printed"

for p in abc 65536 -1 "80 81"; do
    PORT=$p bash "$top/scripts/web.sh" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] && grep -q "^web.sh: PORT must be a port number" "$tmp/err" && ! grep -q Traceback "$tmp/err" ||
        bad "PORT='$p': status $status, said $(cat "$tmp/err")"
done

# PORT=0: the server says which port it took, and the page is there.
PORT=0 bash "$top/scripts/web.sh" >"$tmp/out" 2>"$tmp/err" &
server=$!
url=
for _ in $(seq 600); do
    url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$tmp/out") && break
    kill -0 $server 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] && [ "$url" != "http://127.0.0.1:0/" ] || bad "PORT=0: no address: $(cat "$tmp/out" "$tmp/err")"
python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
    "$url" >"$tmp/page" 2>"$tmp/err" && cmp -s "$tmp/page" "$top/build-web/site/index.html" ||
    bad "PORT=0: $url did not serve the page: $(cat "$tmp/err")"

exit $fail
