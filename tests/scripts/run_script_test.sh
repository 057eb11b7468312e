#!/usr/bin/env bash
# run_script_test.sh TOP REFERENCE_DIR: the run command's arguments. Without a display it draws the picture
# without starting any X server, from GLUT's options and TIDALSCOPE_KEYS, and the picture equals the real
# window's reference; with a display the options go to the viewer; anything else is refused with one line
# and status 2.
set -uo pipefail
top=$1 refs=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

# Any X server started on the way would leave its mark here.
mkdir "$tmp/bin"
for x in Xvfb Xorg X xvfb-run; do printf '#!/bin/sh\ntouch %s/x-started\nexit 1\n' "$tmp" >"$tmp/bin/$x"; done
chmod +x "$tmp/bin"/*

# run KEYS [ARGS...]: the run command with no display, in the scratch folder; its stdout in out, stderr in err
run() {
    local keys=$1
    shift
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tmp/bin:$PATH" TIDALSCOPE_KEYS="$keys" \
        bash "$top/scripts/run.sh" "$@" >"$tmp/out" 2>"$tmp/err")
}

# same PICTURE REFERENCE [WxH]: pixel for pixel the reference, cut or widened to the window's size
same() {
    local want=$2
    if [ -n "${3:-}" ]; then
        convert "$2" -crop "$3+0+0" +repage -background black -extent "$3" "$tmp/want.png"
        want=$tmp/want.png
    fi
    [ "$(identify -format %wx%h "$1" 2>/dev/null)" = "$(identify -format %wx%h "$want")" ] &&
        [ "$(compare -metric AE "$1" "$want" null: 2>&1)" = 0 ]
}

# picture REFERENCE SIZE KEYS [ARGS...]
picture() {
    local ref=$1 size=$2 keys=$3
    shift 3
    local what="keys '$keys' args '$*'"
    run "$keys" "$@" || bad "$what: status $?: $(cat "$tmp/err")"
    [ "$(cat "$tmp/out")" = "$tmp/tidalscope.png" ] || bad "$what: printed '$(cat "$tmp/out")', not the path"
    same "$tmp/tidalscope.png" "$refs/$ref.png" "$size" || bad "$what: the picture is not $ref.png"
    rm -f "$tmp/tidalscope.png"
}

picture start "" ""
picture view2 "" "2"
picture f0.500 "" "Right*400"
picture nolabels 400x300 "l" -geometry 400x300+10+10
picture f0.001 1000x700 "Left*99" -geometry 1000x700 -iconic
[ ! -e "$tmp/x-started" ] || bad "an X server was started"

# refused ARGS...: one line that names the trouble, status 2, nothing on stdout and no picture
refused() {
    run "" "$@"
    local status=$?
    [ $status -eq 2 ] || bad "'$*': status $status"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q '^run.sh: ' "$tmp/err" || bad "'$*' said: $(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] && [ ! -e "$tmp/tidalscope.png" ] || bad "'$*' went on"
}
refused 2
refused Right
refused --bogus
refused -geometry
refused -geometry 400
refused -geometry 400x300+5
refused -geometry 0x300
refused -geometry 640x480 -display
refused -iconic extra

# A bad key list reaches the picture program, which says so in one line.
run "Right Bogus"
[ $? -ne 0 ] && grep -q "unknown key 'Bogus'" "$tmp/err" || bad "a bad key was taken: $(cat "$tmp/err")"

# With a display the options go to the viewer: an unreachable display is GLUT's to report.
(cd "$tmp" && DISPLAY=:nonexistent bash "$top/scripts/run.sh" -geometry 300x200 >"$tmp/out" 2>"$tmp/err")
status=$?
[ $status -ne 0 ] && grep -q "failed to open display ':nonexistent'" "$tmp/err" ||
    bad "with a display: status $status, said $(cat "$tmp/err")"
(cd "$tmp" && env -u DISPLAY bash "$top/scripts/run.sh" -display :nonexistent >"$tmp/out" 2>"$tmp/err")
grep -q "failed to open display ':nonexistent'" "$tmp/err" || bad "-display did not reach the viewer"

exit $fail
