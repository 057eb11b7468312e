#!/usr/bin/env bash
# orbits.sh --f F --point L1|L2|L3 (--x0 X | --count N | --bifurcations) [--step D]: the periodic orbits about
# a collinear point (its planar Lyapunov family) as CSV on standard output, the header
#   point,f,x0,vy0,period,jacobi,stability,inplane,outofplane,closest
# and a row for each orbit of the family through x0 (in the order the family passes it), or the first N
# along the family from the smallest (continued by pseudo-arclength, its first step D, default 1/200 of the
# distance from the point to the nearer mass, later steps following its bends), or its bifurcation orbits
# (two more columns: the index that passes 1 or -1 there and that value). inplane is (tr M - 2)/2 of the
# monodromy M, outofplane half the trace of the vertical one (|index| < 1 stable), closest the orbit's
# closest approach to a mass. Numbers as %.17g: each reads back as the same double; numbers are typed in
# plain decimal (0.012, -1.5e-3), each option once. Builds what it needs in build-viewer/ first, as run.sh
# does. Exit status 0; 2 for bad options or what has no orbit (f outside 0.001-0.5, another point, an x0 on
# the inner side of the point, past the mass or beyond the family's end, a step past the mass) and for a
# list that reaches the family's end (its next orbit within 0.001 of a mass); 1 when the continuation fails
# or the table cannot be written whole (a full disk, a closed output). Then one line says why on standard
# error, and no row is printed, except that a list cut short keeps the rows found before it.
# With --manifold unstable|stable --branch inner|outer [--points N] (and --x0, about L1 or L2): where N
# bodies (100 if not given) of that tube of the orbit, set off from it at equal steps of time, first meet the
# section x = 1 - f through the small mass, the header x,y,vx,vy,t,phase (t their time from the orbit, below 0
# on the stable tube; phase where on the orbit they set off); one line on standard error counts those that
# stop short of the section (out of the plot, at a mass, or still on their way after their time).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-viewer
say() { echo "orbits.sh: $*" >&2; }

case ${1:-} in
-h | --help)
    sed -n '2,21s/^# \{0,1\}//p' "$0"
    exit 0 ;;
esac
mkdir -p "$build"
# One build at a time in build-viewer/ (run.sh takes the same lock); it goes with the process.
exec 9>"$build/run.lock"
flock -n 9 || {
    say "waiting for another build in build-viewer/"
    flock 9
}
bash "$top/scripts/deps.sh" run
log=$build/orbits-$$.log
{
    bash "$top/scripts/configure.sh" --viewer && cmake --build "$build" -j"$(nproc)" --target tidalscope-orbits
} >"$log" 2>&1 || {
    tail -20 "$log" >&2
    say "the build failed; the whole log is in $log"
    exit 2
}
rm -f "$log"
exec 9>&-
exec "$build/tidalscope-orbits" "$@"
