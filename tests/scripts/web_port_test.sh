#!/usr/bin/env bash
# web_port_test.sh TOP SITE: web.sh's server on the site built before in SITE (bash scripts/web.sh build),
# which it only reads. A busy port is named in one line with a non-zero status, and no address is printed
# that another server answers; PORT=0 takes a free port and prints it at once, even into a file, and the
# page is served there on 127.0.0.1 only; a malformed PORT or IDLE is refused. A malformed path gets 400 or
# 404 and no traceback; a connection that has not sent its whole request within IDLE seconds is closed,
# however slowly it trickles in, and a burst of 500 requests at the default limit is answered whole. A folder
# with no site built in it is refused. Every wait is bounded.
set -uo pipefail
top=$1 site=$2
tmp=$(mktemp -d)
holder=
server=
burst=
trap 'kill $holder $server $burst 2>/dev/null; rm -rf "$tmp"' EXIT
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

# Refused at once; a value taken by mistake would start a server, which the time limit ends (status 124).
for p in PORT=abc PORT=65536 PORT=-1 "PORT=80 81" IDLE=0 IDLE=x IDLE=-5 IDLE=1.5 IDLE=100000; do
    env "$p" timeout 30 bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] && grep -q "^web.sh: ${p%%=*} must be a" "$tmp/err" && ! grep -q Traceback "$tmp/err" ||
        bad "$p: status $status, said $(cat "$tmp/err")"
done
# A value 100,000 characters long is quoted in 40 at the most.
long=$(printf '%0100000d' 0 | tr 0 9)
for p in PORT IDLE; do
    env "$p=$long" timeout 30 bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF "not '${long:0:39}…'" "$tmp/err" ||
        bad "$p of 100,000 characters: status $status, said $(head -c 300 "$tmp/err")"
done
# A folder with no site built in it: refused in one line, never served as a folder of 404s.
mkdir "$tmp/empty"
for folder in "$tmp/empty" "$tmp/nonexistent"; do
    PORT=0 timeout 30 bash "$top/scripts/web.sh" serve "$folder" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] && [ ! -s "$tmp/out" ] && [ "$(cat "$tmp/err")" = \
        "web.sh: no site built in $folder (bash scripts/web.sh build)" ] ||
        bad "serving $folder: status $status, printed $(cat "$tmp/out"), said $(cat "$tmp/err")"
done

# address PID OUT: the address server PID printed into OUT, once it has (within a minute), in url and port
address() {
    url=
    for _ in $(seq 600); do
        url=$(grep -so 'http://127.0.0.1:[0-9]*/' "$2") && break
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    port=${url##*:}
    port=${port%/}
}

# PORT=0: the server says which port it took, at once even when its output is a file and Python's own
# buffering is left on, and the page is there.
env -u PYTHONUNBUFFERED IDLE=1 PORT=0 bash "$top/scripts/web.sh" serve "$site" >"$tmp/out" 2>"$tmp/err" &
server=$!
address $server "$tmp/out"
[ -n "$url" ] && [ "$url" != "http://127.0.0.1:0/" ] || { bad "PORT=0: no address: $(cat "$tmp/out" "$tmp/err")"; exit 1; }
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

# A request trickling in a byte every quarter second, each wait well within IDLE, is closed once IDLE
# seconds have passed since it began; the client gives up after 10 s.
python3 -c '
import select, socket, sys, time
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=60) as s:
    s.sendall(b"GET /index.html HTTP/1.1\r\nX-Slow: ")
    for _ in range(40):
        time.sleep(0.25)
        try:
            if select.select([s], [], [], 0)[0] and not s.recv(65536):
                sys.exit(0)
            s.sendall(b"a")
        except (BrokenPipeError, ConnectionResetError):
            sys.exit(0)
    sys.exit("a request trickling in for 10 s was never closed")
' "$port" 2>"$tmp/cerr" || bad "trickle: $(cat "$tmp/cerr")"
[ "$(ask /index.html)" = "200 /index.html" ] || bad "the server stopped answering after a trickling request"
! grep -q Traceback "$tmp/err" || bad "a traceback: $(cat "$tmp/err")"

# A burst of 500 requests at once, at the default IDLE: each one answered with the whole page (each client
# waits a minute at the most).
env -u IDLE PORT=0 bash "$top/scripts/web.sh" serve "$site" >"$tmp/burst.out" 2>"$tmp/burst.err" &
burst=$!
address $burst "$tmp/burst.out"
python3 -c '
import socket, sys, threading
port, page = int(sys.argv[1]), open(sys.argv[2], "rb").read()
lost = []
go = threading.Event()
def one():
    go.wait()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=60) as s:
            s.sendall(b"GET /index.html HTTP/1.0\r\n\r\n")
            reply = b""
            while chunk := s.recv(65536):
                reply += chunk
        head, _, body = reply.partition(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.0 200 ") or body != page:
            lost.append(head[:40])
    except OSError as e:
        lost.append(repr(e))
clients = [threading.Thread(target=one) for _ in range(500)]
for c in clients:
    c.start()
go.set()
for c in clients:
    c.join()
if lost:
    sys.exit(f"{len(lost)} of 500 lost, such as {lost[0]}")
' "$port" "$site/index.html" 2>"$tmp/cerr" || bad "burst: $(cat "$tmp/cerr")"

exit $fail
