# Sourced by the scripts that take pictures of the real window on a private virtual display.

# private_display: starts a virtual X server with xvfb_start.sh, exports DISPLAY for it and leaves its pid
# in xvfb; the caller kills it.
private_display() {
    local dir
    dir=$(mktemp -d)
    sh "$(dirname "${BASH_SOURCE[0]}")/xvfb_start.sh" "$dir" >/dev/null || exit 1
    xvfb=$(cat "$dir/xvfb.pid")
    export DISPLAY=":$(cat "$dir/display")"
    rm -rf "$dir"
}

# viewer_window BINARY: starts the viewer there, leaves its pid in viewer and its window in win.
viewer_window() {
    "$1" >/dev/null &
    viewer=$!
    win=
    for _ in $(seq 200); do
        win=$(xdotool search --name '^Tidalscope$' 2>/dev/null | head -1) && [ -n "$win" ] && return
        sleep 0.05
    done
    echo "the viewer did not open its window" >&2
    exit 1
}
