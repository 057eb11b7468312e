#!/usr/bin/env bash
# run.sh [GLUT options]: installs what the viewer needs, builds it in build-viewer/ and starts it. With no X
# display (and no -display option) it draws the picture without any X server instead and prints its path:
#   TIDALSCOPE_PNG=FILE              where the picture goes (default: tidalscope.png in the current folder)
#   TIDALSCOPE_KEYS="2 Right*400"    keys pressed before the picture is taken
# Only GLUT's options are taken, and they mean the same in both cases; anything else is refused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-viewer
say() { echo "run.sh: $*" >&2; }
refuse() {
    say "$*"
    exit 2
}

window=${DISPLAY:+yes}
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
    -geometry)
        [[ ${2:-} =~ ^([0-9]{1,4})x([0-9]{1,4})([+-][0-9]+[+-][0-9]+)?$ ]] &&
            ((BASH_REMATCH[1] >= 1 && BASH_REMATCH[1] <= 4096 && BASH_REMATCH[2] >= 1 && BASH_REMATCH[2] <= 4096)) ||
            refuse "-geometry needs WIDTHxHEIGHT[+X+Y] with sizes 1 to 4096, e.g. -geometry 640x480+20+30"
        shift 2 ;;
    -display)
        [ -n "${2:-}" ] || refuse "-display needs a display name, e.g. -display :0"
        window=yes
        shift 2 ;;
    -direct | -indirect | -iconic | -gldebug | -sync) shift ;;
    -h | --help)
        sed -n '2,6s/^# \{0,1\}//p' "$0"
        exit 0 ;;
    *) refuse "unknown argument '$1': only GLUT's options are taken (-geometry WxH+X+Y, -display NAME, -iconic," \
        "-direct, -indirect, -sync, -gldebug); keys for the picture go in TIDALSCOPE_KEYS" ;;
    esac
done

bash "$top/scripts/deps.sh" run
target=tidalscope
[ -n "$window" ] || target=tidalscope-png
say "building $target in build-viewer/"
mkdir -p "$build"
{
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIDALSCOPE_TESTS=OFF -DTIDALSCOPE_BENCH=OFF \
        -DTIDALSCOPE_E2E=OFF && cmake --build "$build" -j"$(nproc)" --target "$target"
} >"$build/run.log" 2>&1 || {
    tail -20 "$build/run.log" >&2
    refuse "the build failed; the whole log is in $build/run.log"
}
if [ -n "$window" ]; then
    say "starting the viewer"
    exec "$build/tidalscope" "${args[@]}"
fi
out=${TIDALSCOPE_PNG:-$PWD/tidalscope.png}
say "no X display: drawing the picture without one"
TIDALSCOPE_PNG=$out "$build/tidalscope-png" "${args[@]}" >/dev/null
echo "$out"
