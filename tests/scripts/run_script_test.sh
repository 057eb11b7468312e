#!/usr/bin/env bash
# run_script_test.sh TOP REFERENCE_DIR: the run command's arguments. Without a display it draws the picture
# without starting any X server, from GLUT's options and TIDALSCOPE_KEYS, and the picture equals the real
# window's reference; with a display the options go to the viewer; anything else is refused with one line
# and status 2.
set -uo pipefail
top=$1 refs=$2
tmp=$(mktemp -d)
viewers=() xvfb=
trap 'kill "${viewers[@]}" $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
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
picture nolabels 400x300 "l" -geometry 400x300-0-0 # a position from the right and bottom
picture start 8x600 "" -geometry 08x0600           # leading zeros, read as decimal
picture view2 "" $'\t1\t2\n'                       # any blank between keys
picture f0.500 "" $'Right*0200\nRight*200'
[ ! -e "$tmp/x-started" ] || bad "an X server was started"

# refused ARGS...: one line that names the trouble, status 2, nothing on stdout and no picture
refused() {
    run "" "$@"
    local status=$? args="$*"
    args=${args:0:100} # a long one named in short
    [ $status -eq 2 ] || bad "'$args': status $status"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q '^run.sh: ' "$tmp/err" || bad "'$args' said: $(head -c 300 "$tmp/err")"
    [ ! -s "$tmp/out" ] && [ ! -e "$tmp/tidalscope.png" ] || bad "'$args' went on"
}
refused 2
refused Right
refused --bogus
long=--$(printf '%0100000d' 0)
refused "$long" # quoted in 40 characters at the most
grep -qF "unknown argument '${long:0:39}…'" "$tmp/err" || bad "a long argument said: $(head -c 300 "$tmp/err")"
refused -geometry
refused -geometry 400
refused -geometry 400x300+5
refused -geometry 0x300
refused -geometry 640x480 -display
refused -iconic extra
refused -geometry 4294967297x1
refused -geometry 00000x600
refused -geometry 640x480+-5+5

# The picture goes where TIDALSCOPE_PNG says, and that path is printed.
mkdir "$tmp/sub"
TIDALSCOPE_PNG=$tmp/sub/f.png run "2" || bad "TIDALSCOPE_PNG: status $?: $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "$tmp/sub/f.png" ] && [ ! -e "$tmp/tidalscope.png" ] &&
    same "$tmp/sub/f.png" "$refs/view2.png" || bad "TIDALSCOPE_PNG: printed '$(cat "$tmp/out")'"

# Standard output as the target, a file or a pipe: the picture alone there, byte for byte the one written
# to a file, status 0 and no path.
run "2" && cp "$tmp/tidalscope.png" "$tmp/file.png" && rm "$tmp/tidalscope.png" || bad "a picture to compare"
TIDALSCOPE_PNG=/dev/stdout run "2"
status=$?
[ $status -eq 0 ] && cmp -s "$tmp/out" "$tmp/file.png" && [ ! -e "$tmp/tidalscope.png" ] ||
    bad "standard output, a file: status $status, $(wc -c <"$tmp/out") bytes, not the picture alone: $(cat "$tmp/err")"
(cd "$tmp" && env -u DISPLAY TIDALSCOPE_PNG=/dev/stdout TIDALSCOPE_KEYS=2 bash "$top/scripts/run.sh" 2>"$tmp/err" |
    cat >"$tmp/piped.png") # the run command's status, through pipefail
status=$?
[ $status -eq 0 ] && cmp -s "$tmp/piped.png" "$tmp/file.png" ||
    bad "standard output, a pipe: status $status, $(wc -c <"$tmp/piped.png") bytes, not the picture alone: $(cat "$tmp/err")"
same "$tmp/file.png" "$refs/view2.png" || bad "standard output: the picture compared with is not view2.png"

# No picture, no path: a quit key among the keys, or a picture that cannot be written, leaves the old picture
# and prints the program's one line and nothing on stdout.
cp "$refs/start.png" "$tmp/tidalscope.png"
quitkey() { # the last key of a list, without its count
    local k=${1##* }
    echo "${k%%\**}"
}
for keys in "Right*400 q" "Escape" "2 Q*3"; do
    run "$keys"
    status=$?
    [ $status -eq 2 ] && [ ! -s "$tmp/out" ] && [ "$(grep -c "^tidalscope: " "$tmp/err")" -eq 1 ] &&
        grep -q "quit key would end the program before its picture: '$(quitkey "$keys")'" "$tmp/err" ||
        bad "quit key in '$keys': status $status, printed '$(cat "$tmp/out")', said $(cat "$tmp/err")"
done
TIDALSCOPE_PNG=/nonexistent/f.png run "2"
status=$?
[ $status -eq 1 ] && [ ! -s "$tmp/out" ] &&
    grep -qF "cannot write the picture to '/nonexistent/f.png': No such file or directory" "$tmp/err" ||
    bad "unwritable picture: status $status, printed '$(cat "$tmp/out")', said $(cat "$tmp/err")"
cmp -s "$tmp/tidalscope.png" "$refs/start.png" || bad "the old picture was changed"
rm -f "$tmp/tidalscope.png"

# A name from the key list is echoed with its control characters escaped, never sent to the terminal.
run $'\e]0;x\a'
grep -qF "unknown key '\x1b]0;x\x07'" "$tmp/err" && ! grep -q $'[\e\a]' "$tmp/err" ||
    bad "a control character reached the terminal: $(cat -v "$tmp/err")"

# A bad key list reaches the picture program, which says so in one line.
run "Right Bogus"
[ $? -ne 0 ] && grep -q "unknown key 'Bogus'" "$tmp/err" || bad "a bad key was taken: $(cat "$tmp/err")"

# A class starting it at once from one shared folder: one run builds a fresh copy, the others wait for it,
# and each draws its own picture.
mkdir "$tmp/src" "$tmp/class"
tar -C "$top" --exclude=./.git --exclude='./build*' --exclude=./node_modules -cf - . | tar -C "$tmp/src" -xf -
pids=()
for keys in "" 2 Right*400; do
    (cd "$tmp/class" && env -u DISPLAY TIDALSCOPE_KEYS="$keys" TIDALSCOPE_PNG="$tmp/class/${keys:0:1}.png" \
        bash "$tmp/src/scripts/run.sh" >"$tmp/class/${keys:0:1}.out" 2>&1) &
    pids+=($!)
done
for k in 0 1 2; do wait "${pids[$k]}" || bad "run $k of three at once: status $?: $(cat "$tmp/class"/*.out)"; done
same "$tmp/class/.png" "$refs/start.png" && same "$tmp/class/2.png" "$refs/view2.png" &&
    same "$tmp/class/R.png" "$refs/f0.500.png" || bad "three at once: wrong pictures"
[ -z "$(ls "$tmp/src/build-viewer"/*.log 2>/dev/null)" ] || bad "three at once: logs left after success"

# With a display the options go to the viewer: an unreachable display is GLUT's to report.
(cd "$tmp" && DISPLAY=:nonexistent bash "$top/scripts/run.sh" -geometry 300x200 >"$tmp/out" 2>"$tmp/err")
status=$?
[ $status -ne 0 ] && grep -q "failed to open display ':nonexistent'" "$tmp/err" ||
    bad "with a display: status $status, said $(cat "$tmp/err")"
(cd "$tmp" && env -u DISPLAY bash "$top/scripts/run.sh" -display :nonexistent >"$tmp/out" 2>"$tmp/err")
grep -q "failed to open display ':nonexistent'" "$tmp/err" || bad "-display did not reach the viewer"

# With a display, the build lock is given up before the viewer starts: a second run, started once the first
# one's window is open (its help printed after the window exists), gets its own window without waiting.
source "$top/scripts/xvfb.sh"
private_display
for k in 1 2; do
    (cd "$tmp" && exec bash "$top/scripts/run.sh" >"$tmp/viewer$k.out" 2>"$tmp/viewer$k.err") &
    viewers+=($!)
    # the second run either opens its window or says that it waits for the first (within five minutes, as
    # a loaded machine may take long to build)
    limit=$((SECONDS + 300))
    while ! grep -qs "Press ESC key" "$tmp/viewer$k.out" && ! grep -qs "waiting for another run" "$tmp/viewer$k.err" &&
        kill -0 "${viewers[-1]}" 2>/dev/null && [ $SECONDS -lt $limit ]; do
        sleep 0.05
    done
    grep -qs "Press ESC key" "$tmp/viewer$k.out" ||
        bad "viewer $k beside an open one: no window: $(cat "$tmp/viewer$k.err")"
done
exit $fail
