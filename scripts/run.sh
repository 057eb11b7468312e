#!/usr/bin/env bash
# run.sh [GLUT options]: installs what the viewer needs, builds it in build-viewer/ and starts it. With no X
# display (and no -display option) it draws the picture without any X server instead and prints its path:
#   TIDALSCOPE_PNG=FILE              where the picture goes (default: tidalscope.png in the current folder);
#                                    /dev/stdout: the picture alone on standard output, and no path
#   TIDALSCOPE_KEYS="2 Right*400"    keys pressed before the picture is taken (not the quit keys)
# Only GLUT's options are taken, and they mean the same in both cases; anything else is refused.
#   -geometry WIDTHxHEIGHT[+X+Y]     sizes 1 to 4096, numbers in decimal; + or - before each position
# Several runs may start at once in one folder: one builds, the others wait for it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-viewer
say() { echo "run.sh: $*" >&2; }
# typed text as a message quotes it: 40 characters at most, cut with an ellipsis
short() { if [ ${#1} -le 40 ]; then printf '%s' "$1"; else printf '%s…' "${1:0:39}"; fi; }
refuse() {
    say "$*"
    exit 2
}

window=${DISPLAY:+yes}
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
    -geometry)
        # at most four digits after the leading zeros, read as decimal (10#), so nothing wraps around
        [[ ${2:-} =~ ^0*([0-9]{1,4})x0*([0-9]{1,4})([+-][0-9]+[+-][0-9]+)?$ ]] &&
            ((10#${BASH_REMATCH[1]} >= 1 && 10#${BASH_REMATCH[1]} <= 4096 &&
                10#${BASH_REMATCH[2]} >= 1 && 10#${BASH_REMATCH[2]} <= 4096)) ||
            refuse "-geometry needs WIDTHxHEIGHT[+X+Y] with sizes 1 to 4096, e.g. -geometry 640x480+20+30"
        shift 2 ;;
    -display)
        [ -n "${2:-}" ] || refuse "-display needs a display name, e.g. -display :0"
        window=yes
        shift 2 ;;
    -direct | -indirect | -iconic | -gldebug | -sync) shift ;;
    -h | --help)
        sed -n '2,7s/^# \{0,1\}//p' "$0"
        exit 0 ;;
    *) refuse "unknown argument '$(short "$1")': only GLUT's options are taken (-geometry WxH+X+Y, -display NAME, -iconic," \
        "-direct, -indirect, -sync, -gldebug); keys for the picture go in TIDALSCOPE_KEYS" ;;
    esac
done

target=tidalscope
[ -n "$window" ] || target=tidalscope-png
mkdir -p "$build"
# One run at a time installs and builds; the lock goes with the process, however it ends.
exec 9>"$build/run.lock"
flock -n 9 || {
    say "waiting for another run.sh building in build-viewer/"
    flock 9
}
bash "$top/scripts/deps.sh" run
say "building $target in build-viewer/"
log=$build/run-$$.log
# Configured as orbits.sh configures the same folder; a warning stays a warning there (the project's own
# builds and CI make every warning an error).
{
    bash "$top/scripts/configure.sh" --viewer && cmake --build "$build" -j"$(nproc)" --target "$target"
} >"$log" 2>&1 || {
    tail -20 "$log" >&2
    refuse "the build failed; the whole log is in $log"
}
rm -f "$log"
exec 9>&-
if [ -n "$window" ]; then
    say "starting the viewer"
    exec "$build/tidalscope" "${args[@]}"
fi
out=${TIDALSCOPE_PNG:-$PWD/tidalscope.png}
say "no X display: drawing the picture without one"
if [ "$out" -ef /dev/stdout ] && [ ! -c /dev/stdout ]; then
    # the picture is our own output (a pipe or a file): the program keeps it alone there, no path follows
    TIDALSCOPE_PNG=$out exec "$build/tidalscope-png" "${args[@]}"
fi
# the path only once the program says the picture is written; its own message otherwise
TIDALSCOPE_PNG=$out "$build/tidalscope-png" "${args[@]}" >/dev/null || exit
echo "$out"
