#!/usr/bin/env bash
# orbits_script_test.sh TOP: the orbits command. Its CSV for the Earth-Moon points against the published
# figures (the linear periods 2.69158 and 3.37326 and C(L1) = 3.18834, C(L2) = 3.17216), the row through an
# x0 against the same orbit listed by --count, and every refusal: one line on standard error, no row, status
# 2 (1 when the correction fails).
set -uo pipefail
top=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
em=0.012150585609624
head=point,f,x0,vy0,period,jacobi,stability

# orbits ARGS...: status in st, stdout in out, stderr in err
orbits() {
    bash "$top/scripts/orbits.sh" "$@" >"$tmp/out" 2>"$tmp/err"
    st=$?
}
# near A B TOL: |A - B| <= TOL
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
field() { sed -n "$1p" "$tmp/out" | cut -d, -f"$2"; }

# the smallest orbits: near the linear period and the point's C, on the outer side of the point
for row in "L1 2.69158 3.18834 0.83691" "L2 3.37326 3.17216 1.15568"; do
    read -r p period c xl <<<"$row"
    orbits --f $em --point "$p" --count 3
    [ "$st" = 0 ] || bad "$p --count 3: status $st: $(cat "$tmp/err")"
    [ "$(head -1 "$tmp/out")" = "$head" ] || bad "$p: header '$(head -1 "$tmp/out")'"
    [ "$(wc -l <"$tmp/out")" = 4 ] || bad "$p --count 3: $(wc -l <"$tmp/out") lines, not 4"
    [ "$(field 2 1),$(field 2 2)" = "$p,0.012150585609624001" ] || bad "$p: row starts '$(field 2 1),$(field 2 2)'"
    near "$(field 2 5)" "$period" 1e-3 || bad "$p: period $(field 2 5), linear $period"
    near "$(field 2 6)" "$c" 1e-4 || bad "$p: jacobi $(field 2 6), C($p) $c"
    awk -v x="$(field 2 3)" -v l="$xl" 'BEGIN { exit !(x < l && x > l - 0.01) }' || bad "$p: x0 $(field 2 3)"
    awk -v a="$(field 2 6)" -v b="$(field 4 6)" 'BEGIN { exit !(b < a) }' || bad "$p: C does not fall outward"
    [ ! -s "$tmp/err" ] || bad "$p: said '$(cat "$tmp/err")'"
    # the orbit through the third row's x0: that row again
    third=$(sed -n 4p "$tmp/out")
    orbits --f $em --point "$p" --x0 "$(field 4 3)"
    [ "$st" = 0 ] && [ "$(wc -l <"$tmp/out")" = 2 ] || bad "$p --x0: status $st, $(wc -l <"$tmp/out") lines"
    [ "$(field 2 3)" = "$(echo "$third" | cut -d, -f3)" ] || bad "$p --x0: x0 $(field 2 3), not as listed"
    for k in 4 5 6; do
        near "$(field 2 $k)" "$(echo "$third" | cut -d, -f$k)" 1e-10 || bad "$p --x0: field $k differs: $third"
    done
done

# refused ARGS...: one line, no row, status 2
refused() {
    orbits "$@"
    [ "$st" = 2 ] || bad "args '$*': status $st, not 2"
    [ ! -s "$tmp/out" ] || bad "args '$*': printed '$(cat "$tmp/out")'"
    [ "$(wc -l <"$tmp/err")" = 1 ] || bad "args '$*': said '$(cat "$tmp/err")'"
}
refused
refused --f 0.6 --point L1 --count 2
refused --f 0 --point L1 --count 2
refused --f 0.0009 --point L1 --count 2
refused --f nan --point L1 --count 2
refused --f 0.1x --point L1 --count 2
refused --f 0.1 --point L4 --count 2
refused --f 0.1 --point l1 --count 2
refused --f 0.1 --point L1
refused --f 0.1 --point L1 --count 2 --x0 0.5
refused --f 0.1 --point L1 --count 0
refused --f 0.1 --point L1 --count 2.5
refused --f 0.1 --point L1 --count 5001
refused --f 0.1 --point L1 --x0 abc
refused --f 0.1 --point L1 --x0 0.65 --step 0
refused --f 0.1 --point L1 --x0 0.65 --step 1e-9 # ten million steps
refused --f 0.1 --point L1 --count
refused --f 0.1 --point L1 --count 2 --colour red
refused --f $em --point L1 --x0 0.9    # inside L1, between it and the Moon
refused --f $em --point L3 --x0 -1.2   # outside L3
refused --f $em --point L2 --x0 0.95   # past the Moon, where the L2 family never reaches

# the L2 family fails to continue close to the Moon: an x0 there has no row and status 1; a list that
# runs into it keeps its rows and says where it ends
orbits --f $em --point L2 --x0 0.9925
[ "$st" = 1 ] || bad "L2 --x0 0.9925: status $st, not 1"
[ ! -s "$tmp/out" ] && [ "$(wc -l <"$tmp/err")" = 1 ] || bad "L2 --x0 0.9925: '$(cat "$tmp/out" "$tmp/err")'"
orbits --f $em --point L2 --count 300
rows=$(($(wc -l <"$tmp/out") - 1))
[ "$st" = 1 ] && [ "$rows" -gt 100 ] && [ "$rows" -lt 300 ] || bad "L2 --count 300: status $st, $rows rows"
grep -q "ends after $rows orbits" "$tmp/err" || bad "L2 --count 300: said '$(cat "$tmp/err")'"
exit $fail
