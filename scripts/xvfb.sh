# Sourced by the scripts that take pictures of the real window on a private virtual display.

# private_display: starts Xvfb on a free display number, exports DISPLAY for it once it answers and leaves
# its pid in xvfb; the caller kills it.
private_display() {
    local n
    for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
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
