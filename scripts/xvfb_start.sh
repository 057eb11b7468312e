#!/bin/sh
# xvfb_start.sh DIR: starts a virtual X server and leaves its display number in DIR/display and its pid in
# DIR/xvfb.pid; xvfb_stop.sh DIR stops it. The one way a virtual display is started here: by the real-window
# tests, the scripts that take pictures of the real window (through xvfb.sh) and the window benchmark.
set -u
dir=$1
rm -f "$dir/display" "$dir/display.part" "$dir/xvfb.pid"
# a server that failed lingers as a zombie until this script ends, so kill -0 would not tell
running() { [ -r "/proc/$pid/stat" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat")" != Z ]; }
# Numbers well above those a desktop uses; a number whose server fails to come up (another one took it
# meanwhile) is passed over.
for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    # -noreset: without it the server resets whenever its last client leaves, and the next viewer fails.
    # setsid and closed streams: the server outlives this script without holding the test runner's pipes.
    setsid Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$dir/display.part" </dev/null >/dev/null 2>&1 &
    pid=$!
    # The server writes its display number only once it accepts clients.
    for _ in $(seq 200); do
        if [ -s "$dir/display.part" ]; then
            echo "$pid" >"$dir/xvfb.pid"
            mv "$dir/display.part" "$dir/display"
            echo "Xvfb :$n pid $pid"
            exit 0
        fi
        running || break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
done
echo "no virtual X server could be started" >&2
exit 1
