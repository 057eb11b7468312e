#!/usr/bin/env bash
# web_port_test.sh TOP SITE: web.sh's server on the site built before in SITE (bash scripts/web.sh build),
# which it only reads. A busy port is named in one line with a non-zero status, and no address is printed
# that another server answers; PORT=0 takes a free port and prints it at once, even into a file, and the
# page is served there on 127.0.0.1 only; a malformed PORT or IDLE is refused. A malformed path gets 400 or
# 404 and no traceback, and a connection idle for IDLE seconds is closed.
set -uo pipefail
top=$1 site=$2
tmp=$(mktemp -d)
holder=
server=
trap 'kill $holder $server 2>/dev/null; rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
[ -f "$site/index.html" ] || { bad "no site built in $site (bash scripts/web.sh build)"; exit 1; }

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

PORT=$port timeout 120 bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err"
status=$?
[ $status -ne 0 ] && [ $status -ne 124 ] || bad "busy port $port: status $status"
[ "$(grep -c '^web.sh: ' "$tmp/err")" -eq 1 ] &&
    grep -q "^web.sh: cannot serve on 127.0.0.1:$port: Address already in use" "$tmp/err" ||
    bad "busy port $port said: $(cat "$tmp/err")"
! grep -q Traceback "$tmp/err" || bad "busy port: a traceback"
! grep -q "http://127.0.0.1:$port/" "$tmp/out" || bad "busy port: its address was printed"

for p in PORT=abc PORT=65536 PORT=-1 "PORT=80 81" IDLE=0 IDLE=x IDLE=-5 IDLE=1.5 IDLE=100000; do
    env "$p" bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] && grep -q "^web.sh: ${p%%=*} must be a" "$tmp/err" && ! grep -q Traceback "$tmp/err" ||
        bad "$p: status $status, said $(cat "$tmp/err")"
done

# PORT=0: the server says which port it took, at once even when its output is a file and Python's own
# buffering is left on, and the page is there.
env -u PYTHONUNBUFFERED IDLE=1 PORT=0 bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err" &
server=$!
url=
for _ in $(seq 600); do
    url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$tmp/out") && break
    kill -0 $server 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] && [ "$url" != "http://127.0.0.1:0/" ] || { bad "PORT=0: no address: $(cat "$tmp/out" "$tmp/err")"; exit 1; }
port=${url##*:}
port=${port%/}
python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
    "$url" >"$tmp/page" 2>"$tmp/cerr" && cmp -s "$tmp/page" "$site/index.html" ||
    bad "PORT=0: $url did not serve the page: $(cat "$tmp/cerr")"

# On the loopback address alone: no listener of the port on any other address, IPv4 or IPv6, and another
# loopback address is refused.
hex=$(printf '%04X' "$port")
awk -v p=":$hex" '$2 ~ p"$" && $4 == "0A" {print FILENAME, $2}' /proc/net/tcp /proc/net/tcp6 >"$tmp/listening"
[ "$(cat "$tmp/listening")" = "/proc/net/tcp 0100007F:$hex" ] ||
    bad "listens on other addresses than 127.0.0.1: $(cat "$tmp/listening")"
python3 -c 'import socket, sys; socket.create_connection(("127.0.0.2", int(sys.argv[1])), timeout=10)' "$port" \
    2>/dev/null && bad "127.0.0.2 was answered: the server listens on more than 127.0.0.1"

# ask PATH...: each raw path requested in turn, one "STATUS PATH" line for each (000 when no answer came)
ask() {
    python3 -c '
import socket, sys
for path in sys.argv[2:]:
    with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=60) as s:
        s.sendall(b"GET " + path.encode("utf-8", "surrogateescape") + b" HTTP/1.0\r\n\r\n")
        reply = b""
        while chunk := s.recv(65536):
            reply += chunk
    status = reply.split(b" ", 2)[1].decode() if reply.startswith(b"HTTP/") else "000"
    print(status, path.encode("unicode_escape").decode())
' "$port" "$@"
}
long=/$(printf 'a%.0s' $(seq 5000))
ask /index.html%00 /%00 /a%00/ /x/%00/ /index.html%00.js /%ed%a0%80 /%ff /% /%zz /..%2f..%2fetc%2fpasswd \
    "$long" "$(printf '/\xff\xfe')" >"$tmp/answers"
bad_answers=$(grep -v '^40[04] ' "$tmp/answers")
[ -z "$bad_answers" ] && [ "$(wc -l <"$tmp/answers")" -eq 12 ] || bad "malformed paths: $bad_answers"
[ "$(ask /index.html)" = "200 /index.html" ] || bad "the server stopped answering after malformed paths"
! grep -q Traceback "$tmp/err" || bad "a traceback: $(cat "$tmp/err")"

# A connection that sends nothing, or half a request, is closed after IDLE seconds (the client gives up
# long after that).
python3 -c '
import socket, sys
for start in (b"", b"GET /index.html HTTP/1.1\r\n"):
    with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=60) as s:
        s.sendall(start)
        try:
            while s.recv(65536):
                pass
        except TimeoutError:
            sys.exit(f"a connection idle after {start!r} was not closed")
' "$port" 2>"$tmp/cerr" || bad "idle: $(cat "$tmp/cerr")"

exit $fail
