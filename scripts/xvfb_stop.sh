#!/bin/sh
# xvfb_stop.sh DIR: stops the virtual X server that xvfb_start.sh started for the same DIR.
set -u
dir=$1
[ -f "$dir/xvfb.pid" ] || exit 0
pid=$(cat "$dir/xvfb.pid")
# a server that has ended but whose parent has not collected it yet counts as gone
running() { [ -r "/proc/$pid/stat" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat")" != Z ]; }
kill "$pid" 2>/dev/null
for _ in $(seq 100); do
    running || break
    sleep 0.05
done
running && kill -9 "$pid"
rm -f "$dir/xvfb.pid" "$dir/display"
exit 0
