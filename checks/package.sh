#!/usr/bin/env bash
# package.sh BUILD_DIR: builds the Debian package from BUILD_DIR in a temporary folder, unpacks it and checks
# what it holds: the control fields, the program (it must start and load its libraries), the desktop entry,
# the AppStream metadata, the icon, the manual page, the copyright and changelog, and that lintian reports
# no error or warning.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    exit 1
}
debs=("$tmp"/out/tidalscope_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single tidalscope_*.deb" >&2; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Control fields; the dependencies must be the ones dpkg-shlibdeps found for the linked libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tidalscope ] || bad "Package is '$(field Package)'"
[ "$(field Section)" = science ] || bad "Section is '$(field Section)'"
depends=$(field Depends)
for lib in 'libc6 ' 'libglut' 'libgl|libopengl'; do
    [[ $depends =~ $lib ]] || bad "Depends lacks $lib: $depends"
done

root=$tmp/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin/tidalscope
doc=$root/usr/share/doc/tidalscope
appid=org.tidalscope.tidalscope
desktop=$root/usr/share/applications/$appid.desktop
metainfo=$root/usr/share/metainfo/$appid.metainfo.xml
icon=$root/usr/share/icons/hicolor/scalable/apps/tidalscope.svg
man=$root/usr/share/man/man1/tidalscope.1.gz

# Without a display the program gets as far as GLUT, which must refuse with its message and a non-zero
# status before any key help: proof that the binary and all its libraries load.
if [ -x "$bin" ]; then
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" >"$tmp/run.out" 2>"$tmp/run.err" </dev/null
    status=$?
    set -e
    [ $status -ne 0 ] || bad "tidalscope without a display exited 0"
    grep -q 'failed to open display' "$tmp/run.err" || bad "tidalscope without a display said: $(cat "$tmp/run.err")"
    [ ! -s "$tmp/run.out" ] || bad "tidalscope without a display printed: $(cat "$tmp/run.out")"
else
    bad "usr/bin/tidalscope missing or not executable"
fi

# The desktop entry must validate without a single message, not even a hint (one main category only, so
# menus list it once), and name the installed program and icon.
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" >"$tmp/desktop.log" 2>&1 || bad "desktop-file-validate failed"
    [ ! -s "$tmp/desktop.log" ] || bad "desktop entry: $(cat "$tmp/desktop.log")"
    for kv in Exec=tidalscope Icon=tidalscope Terminal=false Type=Application; do
        grep -qx "$kv" "$desktop" || bad "desktop entry lacks $kv"
    done
else
    bad "usr/share/applications/$appid.desktop missing"
fi

# The AppStream metadata must validate without errors, warnings or notes, offline; only pedantic remarks
# (P:) pass. validate-tree checks it together with the desktop entry it launches.
if [ -f "$metainfo" ]; then
    as() { appstreamcli "$@" --no-net --pedantic --no-color >>"$tmp/appstream.log" 2>&1; }
    as validate "$metainfo" || bad "appstreamcli validate failed"
    as validate-tree "$root" || bad "appstreamcli validate-tree failed"
    if grep -E '^ *[EWI]:' "$tmp/appstream.log"; then bad "AppStream metadata: errors, warnings or notes"; fi
    id=$(xmllint --xpath 'string(/component/id)' "$metainfo")
    [ "$id" = $appid ] || bad "metainfo id is '$id'"
    launch=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
    [ "$launch" = $appid.desktop ] || bad "metainfo launches '$launch'"
    release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
    [ "$release" = "$(field Version)" ] || bad "metainfo's newest release is $release, the package $(field Version)"
else
    bad "usr/share/metainfo/$appid.metainfo.xml missing"
fi

# The icon must be well-formed XML whose root is an SVG element.
if [ -f "$icon" ]; then
    xmllint --noout "$icon" || bad "icon is not well-formed XML"
    rootname=$(xmllint --xpath 'concat(namespace-uri(/*), " ", local-name(/*))' "$icon" 2>/dev/null || true)
    [ "$rootname" = "http://www.w3.org/2000/svg svg" ] || bad "icon root element is '$rootname'"
else
    bad "scalable icon missing"
fi

# The manual page must be gzipped, render without a single groff warning and carry its sections.
if [ -f "$man" ]; then
    gzip -t "$man" || bad "manual page is not valid gzip"
    man --warnings -l "$man" >"$tmp/man.txt" 2>"$tmp/man.err" || bad "man could not render the manual page"
    [ ! -s "$tmp/man.err" ] || bad "manual page warnings: $(cat "$tmp/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS 'EXIT STATUS' ENVIRONMENT; do
        grep -qx "$section" "$tmp/man.txt" || bad "manual page lacks section $section"
    done
else
    bad "usr/share/man/man1/tidalscope.1.gz missing"
fi

[ -s "$doc/copyright" ] || bad "usr/share/doc/tidalscope/copyright missing"
if [ -f "$doc/changelog.gz" ]; then
    top=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
    [ "$top" = "$(field Version)" ] || bad "changelog is at version $top, the package at $(field Version)"
else
    bad "usr/share/doc/tidalscope/changelog.gz missing"
fi

if command -v lintian >/dev/null; then
    lintian --allow-root --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
    echo "lintian:"
    sed 's/^/  /' "$tmp/lintian.log"
    if grep -q '^[EW]:' "$tmp/lintian.log"; then bad "lintian reports errors or warnings"; fi
else
    echo "lintian is not installed; skipped"
fi

[ $fail -eq 0 ] || exit 1
echo "package checks passed"
