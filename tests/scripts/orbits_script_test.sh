#!/usr/bin/env bash
# orbits_script_test.sh TOP: the orbits command. Its CSV for the Earth-Moon points against the published
# figures (the linear periods 2.69158 and 3.37326 and C(L1) = 3.18834, C(L2) = 3.17216), the row through an
# x0 against the same orbit listed by --count, the family's end and its halo bifurcation (C 3.1743, as
# published), and every refusal: one line on standard error, no row, status 2 (1 when the correction fails
# or the table cannot be written whole). The first call goes through scripts/orbits.sh, which builds the
# program in build-viewer/; the others run that program directly, but for a few that show the script hands
# on its status and messages.
set -uo pipefail
top=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
em=0.012150585609624
head=point,f,x0,vy0,period,jacobi,stability,inplane,outofplane,closest
program=$top/build-viewer/tidalscope-orbits

# script ARGS...: through the script: status in st, stdout in out, stderr in err
script() {
    bash "$top/scripts/orbits.sh" "$@" >"$tmp/out" 2>"$tmp/err"
    st=$?
}
# orbits ARGS...: the program the script built, the same way
orbits() {
    "$program" "$@" >"$tmp/out" 2>"$tmp/err"
    st=$?
}
script --f 0.5 --point L1 --count 2 # equal masses: the upper end of f, which the command takes
[ "$st" = 0 ] && [ "$(wc -l <"$tmp/out")" = 3 ] && [ "$(cut -d, -f2 "$tmp/out" | sort -u)" = "0.5
f" ] || bad "--f 0.5 through the script: status $st: $(cat "$tmp/out" "$tmp/err")"
[ -x "$program" ] || { bad "the script built no $program"; exit 1; }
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
    local args="$*"
    args=${args:0:200} # a long one named in short
    [ "$st" = 2 ] || bad "args '$args': status $st, not 2"
    [ ! -s "$tmp/out" ] || bad "args '$args': printed '$(head -c 300 "$tmp/out")'"
    [ "$(wc -l <"$tmp/err")" = 1 ] || bad "args '$args': said '$(head -c 300 "$tmp/err")'"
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
refused --f 0.1 --point L1 --x0 0.65 --step 1e-9 # on the wrong side, however fine the step
refused --f $em --point L1 --count 3 --step 1       # the first orbit past M1
refused --f $em --point L2 --count 3 --step 0.2     # past the Moon
refused --f 0.1 --point L1 --count 2 --bifurcations # two requests at once
refused --f 0.1 --point L1 --bifurcations --bifurcations
refused --f 0.1 --point L1 --count
refused --f 0.1 --point L1 --count 2 --colour red
refused --f $em --point L1 --x0 0.9    # inside L1, between it and the Moon
refused --f $em --point L3 --x0 -1.2   # outside L3
refused --f $em --point L2 --x0 0.95   # past the Moon, where the L2 family never reaches
# a second value for an option, which would silently replace the first
refused --f 0.1 --f 0.1 --point L1 --count 2
refused --f 0.1 --point L1 --count 2 --point L2
refused --f 0.1 --point L1 --x0 0.65 --step 0.001 --step 0.002
# numbers in any form but plain decimal: what strtod would take besides, and what it would stop short of
for v in 0x1p-3 0x.2 " 0.1" "0.1 " $'\t0.1' inf -infinity nan "nan(1)" 0.1x 0.1.2 1,5 1e 1e+ . - "" ++0.1; do
    refused --f "$v" --point L1 --count 2
    refused --f 0.1 --point L1 --x0 "$v"
    refused --f 0.1 --point L1 --x0 0.65 --step "$v"
done
for n in 0x10 " 2" "2 " 2.0 2e1 +2 -2 ""; do refused --f 0.1 --point L1 --count "$n"; done
# a plain decimal with a sign or an exponent reads as the same number written out
orbits --f +0.1 --point L1 --count 2 --step 5e-3 && cp "$tmp/out" "$tmp/spelt"
orbits --f 0.1 --point L1 --count 2 --step 0.005
[ "$st" = 0 ] && cmp -s "$tmp/out" "$tmp/spelt" || bad "+0.1 and 5e-3 are not read as 0.1 and 0.005"

# A typed text of any length is quoted in 40 characters at the most, cut after 39 with an ellipsis,
# never inside a character.
long=$(printf '%0100000d' 0)
accents=$(printf '\u00e9%.0s' $(seq 60000)) # 120 kB, near the most one argument may hold
# quotes TEXT ARGS...: refused, TEXT quoted in short
quotes() {
    local text=$1
    shift
    refused "$@"
    [ "$(wc -c <"$tmp/err")" -lt 200 ] && grep -qF "\"${text:0:39}…\"" "$tmp/err" &&
        iconv -f UTF-8 -t UTF-8 "$tmp/err" >/dev/null || bad "${#text} characters: said $(head -c 300 "$tmp/err")"
}
quotes "$long" --f "$long" --point L1 --count 2
quotes "$accents" --f "$accents" --point L1 --count 2
quotes "L1$long" --f 0.1 --point "L1$long" --count 2
quotes "1$long" --f 0.1 --point L1 --x0 "1$long"
quotes "1$long" --f 0.1 --point L1 --x0 0.65 --step "1$long"
quotes "1$long" --f 0.1 --point L1 --count "1$long"
quotes "--$long" --f 0.1 --point L1 --count 2 "--$long" 1
quotes "--$long" --f 0.1 --point L1 --count 2 "--$long"

# The tubes of an Earth-Moon L1 orbit (C just below C(L2)) and an L2 one: each body on the section x = 1 - f
# with the orbit's C (written out here) to 1e-9, its time after (unstable) or before (stable) the orbit, and
# the bodies short of the section counted on standard error, so that rows and stops make --points (100 when
# not given). About L1 the outer bodies head for the Earth and none reaches the section.
for row in "L1 0.8203123540243753" "L2 1.12"; do
    read -r p x0 <<<"$row"
    orbits --f $em --point "$p" --x0 "$x0"
    c=$(field 2 6)
    for m in unstable stable; do
        for b in inner outer; do
            orbits --f $em --point "$p" --x0 "$x0" --manifold $m --branch $b
            rows=$(($(wc -l <"$tmp/out") - 1))
            stops=$(sed -n 's/^tidalscope-orbits: \([0-9]*\) of 100 bodies stop short of the section: .*/\1/p' \
                "$tmp/err")
            what="$p $m $b"
            [ "$st" = 0 ] && [ "$(head -1 "$tmp/out")" = "x,y,vx,vy,t,phase" ] || bad "$what: status $st"
            [ $((rows + ${stops:-0})) = 100 ] && [ "$(wc -l <"$tmp/err")" = $((stops > 0)) ] ||
                bad "$what: $rows rows, said '$(cat "$tmp/err")'"
            sed 1d "$tmp/out" | awk -F, -v mu=$em -v c="$c" -v m=$m '{
                r1 = sqrt(($1 + mu) ^ 2 + $2 ^ 2); r2 = sqrt(($1 - 1 + mu) ^ 2 + $2 ^ 2)
                d = 2 * (1 - mu) / r1 + 2 * mu / r2 + $1 ^ 2 + $2 ^ 2 - $3 ^ 2 - $4 ^ 2 - c
                if (d > 1e-9 || d < -1e-9 || $1 != 1 - mu || ($5 > 0) != (m == "unstable")) { print; exit 1 }
            }' || bad "$what: a row off the section, off C $c or at the wrong time"
            [ "$p $b" != "L1 outer" ] || [ "$rows" = 0 ] || bad "$what: $rows bodies reach the Moon's side"
            [ "$b" = outer ] || [ "$rows" -gt 80 ] || bad "$what: only $rows bodies reach the section"
        done
    done
done
orbits --f $em --point L2 --x0 1.12 --manifold stable --branch inner --points 7
[ "$st" = 0 ] && [ "$(wc -l <"$tmp/out")" = 8 ] || bad "--points 7: status $st, $(wc -l <"$tmp/out") lines"
# what has no tube, or no tube asked for whole
tube=(--f $em --point L1 --x0 0.82)
refused "${tube[@]}" --manifold unstable                      # no branch
refused "${tube[@]}" --branch inner                           # a branch without a manifold
refused "${tube[@]}" --points 10                              # bodies without a manifold
refused "${tube[@]}" --manifold both --branch inner
refused "${tube[@]}" --manifold stable --branch middle
for n in 0 1001 2.5 1e2 "" x; do refused "${tube[@]}" --manifold stable --branch inner --points "$n"; done
refused "${tube[@]}" --manifold stable --branch inner --manifold unstable
refused "${tube[@]}" --manifold stable --branch inner --branch outer
# refusedfor WORDS ARGS...: refused, saying WORDS
refusedfor() {
    local words=$1
    shift
    refused "$@"
    grep -qF -- "$words" "$tmp/err" || bad "args '$*': said '$(cat "$tmp/err")', not '$words'"
}
refusedfor "not a list (--count" --f $em --point L1 --count 3 --manifold stable --branch inner
refusedfor "not L3" --f $em --point L3 --x0 -1.0 --manifold stable --branch inner
refusedfor "crosses the section" --f $em --point L1 --x0 0.7 --manifold stable --branch inner
refusedfor "it is stable" --f 0.5 --point L1 --x0 -0.265 --manifold stable --branch inner

# an x0 the family cannot pass says so, and never that a step is too fine when none was given
orbits --f $em --point L1 --x0 1e308
[ "$st" = 2 ] && ! grep -q "step" "$tmp/err" || bad "--x0 1e308: status $st, said '$(cat "$tmp/err")'"
# the smallest orbits and the finest steps: the linear solution corrected, never a failure
for args in "--x0 0.83690" "--x0 0.8369151" "--count 3 --step 1e-5" "--count 3 --step 1e-7"; do
    orbits --f $em --point L1 $args
    [ "$st" = 0 ] && [ ! -s "$tmp/err" ] || bad "L1 $args: status $st, said '$(cat "$tmp/err")'"
done

# the L2 family runs on close to the Moon: an x0 there has its orbit, passing within a few hundredths of
# it; a list that runs to the family's end keeps its rows and says where it ends: its next orbit passes
# within 0.001 of the Moon, the last listed just outside
orbits --f $em --point L2 --x0 0.9925
[ "$st" = 0 ] && [ "$(wc -l <"$tmp/out")" = 2 ] || bad "L2 --x0 0.9925: '$(cat "$tmp/out" "$tmp/err")'"
awk -v r="$(field 2 10)" 'BEGIN { exit !(r > 0.001 && r < 0.02) }' || bad "L2 --x0 0.9925 passes $(field 2 10)"
orbits --f $em --point L2 --count 300
rows=$(($(wc -l <"$tmp/out") - 1))
[ "$st" = 2 ] && [ "$rows" -gt 50 ] && [ "$rows" -lt 300 ] || bad "L2 --count 300: status $st, $rows rows"
grep -q "ends after $rows orbits: the family comes within 0.001 of M2 .* passes 0.001.* from M2" "$tmp/err" ||
    bad "L2 --count 300: said '$(cat "$tmp/err")'"

# where the halo families are born: the first orbit where the out-of-plane index passes 1, at C 3.1743
# (Earth-Moon L1, as published catalogues of the halo family give its largest C)
orbits --f $em --point L1 --bifurcations
[ "$st" = 0 ] && [ "$(head -1 "$tmp/out")" = "$head,index,passes" ] || bad "--bifurcations: $(cat "$tmp/err")"
[ "$(field 2 11),$(field 2 12)" = "outofplane,1" ] && near "$(field 2 6)" 3.1743 1e-4 ||
    bad "--bifurcations: the first is $(sed -n 2p "$tmp/out")"

# A table that cannot be written whole: one line that says why and status 1, from the program and through
# the script alike; never status 0 with rows lost. 100 rows (20 kB) fail on the way, in the buffer's first
# write; 2 rows only when the table is flushed at the end; 1000 at a first step of 1e-4 (180 kB; the family
# at its usual step ends after 368) fill the pipe to a reader that stops after one line.
list=(--f $em --point L1 --count 1000 --step 1e-4)
# written ST WHY: status ST and the one line that the table cannot be written because of WHY
written() {
    [ "$st" = "$1" ] && [ "$(cat "$tmp/err")" = "tidalscope-orbits: cannot write the table: $2" ] ||
        bad "$2: status $st, said '$(cat "$tmp/err")'"
}
for run in "$program" "bash $top/scripts/orbits.sh"; do
    for n in 100 2; do
        $run --f $em --point L1 --count $n >/dev/full 2>"$tmp/err"
        st=$?
        written 1 "No space left on device"
        $run --f $em --point L1 --count $n 2>"$tmp/err" >&-
        st=$?
        written 1 "Bad file descriptor"
    done
done
# A reader that stops early: the end of the pipe ends the command quietly (SIGPIPE), through the script
# too, or, where that signal is ignored, the failed write is said.
for run in "$program" "bash $top/scripts/orbits.sh"; do
    $run "${list[@]}" 2>"$tmp/err" | head -1 >"$tmp/out"
    st=${PIPESTATUS[0]}
    [ "$st" = 141 ] && [ ! -s "$tmp/err" ] && [ "$(cat "$tmp/out")" = "$head" ] ||
        bad "a pipe closed early: status $st, said '$(cat "$tmp/err")'"
done
(trap '' PIPE && "$program" "${list[@]}" 2>"$tmp/err" | head -1 >/dev/null; exit "${PIPESTATUS[0]}")
st=$?
written 1 "Broken pipe"
# A disk that fills up part way through the table (200 rows, 45 kB): a tmpfs of 16 kB in a mount namespace
# of its own, where this user may make one.
mkdir "$tmp/disk"
unshare -m bash -c 'mount -t tmpfs -o size=16k orbits-test "$1" || exit
    "$2" "${@:4}" >"$1/table.csv" 2>"$3/err"
    st=$?
    wc -l <"$1/table.csv" >"$3/rows"
    exit $st' _ "$tmp/disk" "$program" "$tmp" --f $em --point L1 --count 200 2>"$tmp/mount"
st=$?
if [ ! -e "$tmp/rows" ]; then
    echo "no tmpfs can be mounted here ($(cat "$tmp/mount")): the full disk is /dev/full alone" >&2
else
    written 1 "No space left on device"
    rows=$(cat "$tmp/rows")
    [ "$rows" -gt 1 ] && [ "$rows" -lt 201 ] || bad "a disk that fills: $rows lines written"
fi
exit $fail
