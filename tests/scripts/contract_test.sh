#!/usr/bin/env bash
# contract_test.sh SOURCE_DIR: the page's contract check on copies of the tree's own header, exports, build
# file and scripts: it passes on them as they are, and each mismatch planted in one copy makes it fail and
# name the function.
set -uo pipefail
src=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

# copy: a fresh copy of the four sides in $tmp/tree
copy() {
    rm -rf "$tmp/tree"
    mkdir -p "$tmp/tree/app" "$tmp/tree/platform" "$tmp/tree/cmake" "$tmp/tree/web"
    cp "$src/app/page.h" "$tmp/tree/app/"
    cp "$src/platform/page_web.cpp" "$tmp/tree/platform/"
    cp "$src/cmake/web.cmake" "$tmp/tree/cmake/"
    cp "$src"/web/*.js "$tmp/tree/web/"
}
check() { bash "$src/checks/contract.sh" "$tmp/tree" >"$tmp/out" 2>&1; }

copy
check || bad "the tree as it is: $(cat "$tmp/out")"

# plant FILE SED-SCRIPT NAME WHAT: the check fails on the copy with FILE changed and names NAME
plant() {
    local file=$1 script=$2 name=$3 what=$4
    copy
    cp "$tmp/tree/$file" "$tmp/before"
    sed -i -E "$script" "$tmp/tree/$file"
    cmp -s "$tmp/before" "$tmp/tree/$file" && { bad "$what: the change did not apply"; return; }
    if check; then
        bad "$what: passed"
    elif ! grep -q "$name" "$tmp/out"; then
        bad "$what: failed without naming $name: $(cat "$tmp/out")"
    fi
}
plant app/page.h 's/^double pgbodyt\(/double pgbodytime(/' pgbodytime "a declaration renamed"
plant app/page.h '$a int pgextra(int i);' pgextra "a declaration with no export"
plant platform/page_web.cpp '/page_bodyt\(/d' page_bodyt "an export removed"
plant platform/page_web.cpp 's/page_labels\(\) \{ return pglabels/page_labels() { return pgview/' page_labels \
    "a wrapper calling another function"
plant app/page.h '0,/^\/\/ ---- The settings/s/^\/\/ ---- The settings.*$//' pgsetlabels \
    "declarations before any section heading"
plant app/page.h 's/^int pgframe\(int edge\);/int pgframe(int c);/' "pgframe(int c)" "a c that is no Jacobi constant"
plant web/body.js 's/_page_bodyx\(/_page_bodypx(/' _page_bodypx "a script calling a name not exported"
plant cmake/web.cmake 's/-sEXPORTED_RUNTIME_METHODS=UTF8ToString/& -sEXPORTED_FUNCTIONS=_main,_page_gone/' \
    _page_gone "an export list naming what is not exported"

[ "$fail" = 0 ] && echo "the contract check passes the tree and fails each planted mismatch"
exit "$fail"
