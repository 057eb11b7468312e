#!/usr/bin/env bash
# contract.sh SOURCE_DIR: fails when the page's three sides of its contract with the program disagree: every
# function app/page.h declares (pgNAME) is exported by platform/page_web.cpp as page_NAME, and that wrapper
# calls pgNAME; nothing else is exported; every _page_NAME the page's scripts (web/*.js) call is exported; an
# export list in cmake/web.cmake, if there is one, names only exported functions; and the header declares
# each function under a section heading, a line "// ---- SUBJECT ----", with c for a Jacobi constant alone.
set -euo pipefail
cd "$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
fault() {
    echo "$*" >&2
    bad=1
}

# The header's declarations, comments left out: NAME of each pgNAME(.
sed 's://.*$::' app/page.h | grep -oE '\bpg[a-z0-9_]+[[:space:]]*\(' | sed -E 's/^pg//; s/[[:space:]]*\($//' |
    sort -u >"$tmp/declared"
# The wrappers: NAME of each exported page_NAME, and the pg function its body calls.
perl -0777 -ne 'while (/EMSCRIPTEN_KEEPALIVE[^{;]*?\bpage_(\w+)\s*\([^)]*\)\s*\{([^}]*)\}/g) {
    my ($name, $body) = ($1, $2);
    my @calls = $body =~ /\bpg(\w+)\s*\(/g;
    print "$name ", (@calls ? join(",", @calls) : "-"), "\n";
}' platform/page_web.cpp | sort >"$tmp/wrappers"
cut -d' ' -f1 "$tmp/wrappers" | sort -u >"$tmp/exported"
# What the page's scripts call.
cat web/*.js | grep -oE '\b_page_[a-z0-9_]+' | sed 's/^_page_//' | sort -u >"$tmp/called"

while read -r name calls; do
    [ "$calls" = "$name" ] || fault "page_$name in platform/page_web.cpp calls pg${calls//,/, pg}, not pg$name"
done <"$tmp/wrappers"
for name in $(comm -23 "$tmp/declared" "$tmp/exported"); do
    fault "pg$name is declared in app/page.h but platform/page_web.cpp exports no page_$name"
done
for name in $(comm -13 "$tmp/declared" "$tmp/exported"); do
    fault "platform/page_web.cpp exports page_$name but app/page.h declares no pg$name"
done
for name in $(comm -23 "$tmp/called" "$tmp/exported"); do
    fault "web/$(grep -lE "\b_page_$name\b" web/*.js | xargs -n1 basename | paste -sd,) calls _page_$name," \
        "which platform/page_web.cpp does not export"
done
# an explicit export list, if the build has one
grep -oE 'EXPORTED_FUNCTIONS=[^ )]*' cmake/web.cmake | tr ',' '\n' | grep -oE '\b_page_[a-z0-9_]+' |
    sed 's/^_page_//' | sort -u >"$tmp/listed" || true
for name in $(comm -23 "$tmp/listed" "$tmp/exported"); do
    fault "cmake/web.cmake lists _page_$name, which platform/page_web.cpp does not export"
done

# the declarations before the header's first section heading
awk '/^\/\/ ----/ { exit } { print }' app/page.h | sed 's://.*$::' | grep -oE '\bpg[a-z0-9_]+[[:space:]]*\(' |
    sed -E 's/[[:space:]]*\($//' >"$tmp/unsorted" || true
for name in $(cat "$tmp/unsorted"); do
    fault "$name is declared in app/page.h before any section heading (// ---- SUBJECT ----)"
done
# c is the Jacobi constant alone: no other parameter (an edge, a colour's part, an end) takes its name
cnames=$(sed 's://.*$::' app/page.h | grep -E '\bpg[a-z0-9_]+\([^)]*\b(int|char|bool)[[:space:]*&]*c\b' || true)
[ -z "$cnames" ] || fault "app/page.h names a parameter c that is no Jacobi constant: $cnames"
[ -s "$tmp/declared" ] || fault "app/page.h declares no pg function"
[ "$bad" = 0 ] || exit 1
echo "$(wc -l <"$tmp/declared") functions declared and exported alike, $(wc -l <"$tmp/called") of them called by the page"
