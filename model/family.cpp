// The Lyapunov families followed to their ends by pseudo-arclength continuation (H. B. Keller, 1977; as
// used for these families by E. J. Doedel et al., "Elemental periodic orbits associated with the libration
// points in the circular restricted 3-body problem", Int. J. Bifurcation and Chaos 17 (2007) 2625-2677):
// from the point's linear solution, each next orbit predicted along the family's tangent and corrected on
// the line at right angles to it, so a family that turns back in x0 is followed round the turn; a step that
// fails, or whose orbit is no neighbour of the last, is halved and tried again, down to a floor.
#include "model/force.h"
#include "model/orbits.h"
#include <algorithm>
#include <cmath>

static const int arciter = 8;      // Newton steps of a continuation step's correction: more, and it is halved
static const double shrink = 1e-6; // the step's floor, relative to the first step
static const double grow = 16;     // the step's ceiling, relative to the first step
static const double linear = 1e-6; // within this of the point an orbit is the linear solution corrected once
static const double smallest = 1e-3; // within this the continuation steps in x0

// A family's start and the scale of its two unknowns.
struct fam {
    double mu;    // mass fraction
    double xl;    // x of the point
    double side;  // 1 for L1 and L2 (x0 = xl - a near the point), -1 for L3 (x0 = xl + a), a the amplitude
    double slope; // vy0 over a of the linear solution at the point
    double k;     // |slope|: the continuation measures its steps in (x0, vy0 / k), alike near the point
};

// The family's start: the point, its side and its linear solution, in which x = xl - A cos wt and
// y = k A sin wt with w^2 the oscillating root of w^4 - (2 - c) w^2 + (1 + 2c)(1 - c) = 0 and k = (w^2 + 1 +
// 2c) / (2w), c the sum of the masses' pulls over their distances cubed at the point (Szebehely, Theory of
// Orbits, 1967, ch. 5). False for a mu or p refused.
static bool famstart(double mu, int p, fam &fm) {
    const double xl = orbpoint(mu, p);
    if (std::isnan(xl)) return false;
    const double r1 = std::fabs(dm1(mu, xl)), r2 = std::fabs(dm2(mu, xl));
    const double c = (1 - mu) / (r1 * r1 * r1) + mu / (r2 * r2 * r2);
    const double w = std::sqrt((2 - c + std::sqrt(9 * c * c - 8 * c)) / 2);
    const double side = p == 3 ? -1 : 1;
    const double slope = side * (w * w + 1 + 2 * c) / 2;
    fm = fam{mu, xl, side, slope, std::fabs(slope)};
    return true;
}

// The continuation from one orbit to the next: set by begin, carried by advance.
struct walk {
    fam fm;
    orbit last, prev; // the last two orbits found (prev once there are two)
    int n;            // orbits found
    double tx, tv;    // unit tangent at last, in (x0, vy0 / kv), pointing onward
    double cx, cv;    // how the tangent turns, in x0 and vy0 per step squared, from the last two tangents
    double ds;        // the next step to try, in the same measure
    double dslast;    // the step from prev to last
    double ds0;       // the first step, to which the floor and ceiling are relative
    double kv;        // the measure of vy0 in a step: k + |vy0| of the last orbit, so the steps stay alike
                      // where vy0 runs up towards a collision
    double cap;       // the longest next step: below the last one refused, growing again by a tenth a step
    int end;          // orbnone while the family goes on, else why it ended
};

// The tangent at orbit o, from the derivatives g of vx at its crossing by x0 and vy0: at right angles to
// them, in the continuation's measure, pointing the way (tx, tv) did.
static void tangent(walk &wk, const double g[2], double tx, double tv) {
    double ux = wk.kv * g[1], uv = -g[0];
    const double len = std::sqrt(ux * ux + uv * uv); // not hypot, whose last bit differs between libraries
    if (ux * tx + uv * tv < 0) ux = -ux, uv = -uv;
    wk.tx = ux / len, wk.tv = uv / len;
}

// How far o, found a step ds on from the last orbit, is from being its neighbour on the family: 1 or more
// when it is not, else the worst of the figures' misses over their bounds. It is not when the correction
// strayed within the step of the prediction (xp, vp), the orbit still goes round the point, and its period,
// far crossing and Jacobi constant lie within 1 % (of T, of the orbit's width, of 1) of their straight-line
// prediction from the last two orbits. Along one smooth family that prediction misses by a multiple of ds
// squared, which halving the step always brings below the bound; an orbit of another family (whose half
// period ends at another crossing of the axis, a finite change in T and x1) misses by a finite amount
// however short the step, and is never taken.
static double neighbour(const walk &wk, const orbit &o, double xp, double vp, double ds) {
    const fam &fm = wk.fm;
    const double ex = o.x0 - xp, ev = (o.vy0 - vp) / wk.kv;
    if (std::sqrt(ex * ex + ev * ev) > ds || !((o.x1 - fm.xl) * fm.side > 0)) return HUGE_VAL;
    const orbit &a = wk.last, &b = wk.prev;
    const double r = wk.n >= 2 ? ds / wk.dslast : 0; // with one orbit, the prediction is that orbit
    const double miss[3] = {o.t - (a.t + (a.t - b.t) * r), o.x1 - (a.x1 + (a.x1 - b.x1) * r),
                            o.c - (a.c + (a.c - b.c) * r)};
    // (1e-9: the noise of x1); the first step has no slope to go by, and x1 may move by the step itself
    const double width = std::fabs(a.x1 - a.x0), first = wk.n >= 2 ? 1 : 10;
    const double bound[3] = {0.01 * a.t, 0.01 * width + 1e-9 + (wk.n >= 2 ? 0 : ds), 0.01};
    double worst = 0;
    for (int i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(miss[i]) / (first * bound[i]));
    return worst == worst ? worst : HUGE_VAL; // NaN: no neighbour
}

// Starts the walk at the family's first orbit, at amplitude ds: the linear solution, corrected at that x0.
static int begin(double mu, int p, double ds, walk &wk) {
    wk = walk{};
    if (!famstart(mu, p, wk.fm) || !(ds > 0) || !std::isfinite(ds)) return wk.end = orbinput;
    const fam &fm = wk.fm;
    double g[2];
    const int r = correctarc(mu, fm.xl - fm.side * ds, fm.slope * ds, 1, 0, 25, wk.last, g);
    if (r != orbnone) return wk.end = r;
    wk.kv = fm.k + std::fabs(wk.last.vy0);
    tangent(wk, g, -fm.side, 0);
    wk.n = 1, wk.ds = ds, wk.ds0 = ds, wk.dslast = ds, wk.cap = grow * ds;
    return orbnone;
}

// One step on from the last orbit: the next in o, or why the family ends (wk.end).
static int advance(walk &wk, orbit &o) {
    if (wk.end != orbnone) return wk.end;
    const fam &fm = wk.fm;
    for (;;) {
        const double ds = wk.ds;
        // the prediction follows the family's bend: a step of ds along a circle rather than the tangent
        const double xp = wk.last.x0 + ds * wk.tx + ds * ds / 2 * wk.cx;
        const double vp = wk.last.vy0 + ds * wk.tv * wk.kv + ds * ds / 2 * wk.cv;
        double g[2];
        // near the point the family is a straight line through it, crossed once by each x0: corrected at the
        // predicted x0, the smallest orbits keep their amplitude exactly rather than to 1e-12 absolute
        const bool small = std::fabs(wk.last.x0 - fm.xl) < smallest;
        const int r = correctarc(fm.mu, xp, vp, small ? 1 : wk.tx, small ? 0 : wk.tv / wk.kv,
                                 small ? 25 : arciter, o, g);
        const double miss =
            r == orbnone || r == orbm1 || r == orbm2 ? neighbour(wk, o, xp, vp, ds) : HUGE_VAL;
        if (miss < 1 && r != orbnone) return wk.end = r; // the orbit passes within rclose of a mass
        if (miss < 1) {
            wk.prev = wk.last, wk.last = o, ++wk.n, wk.dslast = ds;
            const double ox = wk.tx, ov = wk.tv * wk.kv;
            wk.kv = fm.k + std::fabs(o.vy0);
            tangent(wk, g, wk.tx, wk.tv);
            wk.cx = (wk.tx - ox) / ds, wk.cv = (wk.tv * wk.kv - ov) / ds;
            // the miss grows as the step squared: the next step aims at a tenth of the bound
            const double to = miss > 0 ? std::sqrt(0.1 / miss) : 2;
            wk.cap = std::min(grow * wk.ds0, wk.cap * 1.1);
            wk.ds = std::min(wk.cap, ds * std::max(0.5, std::min(2.0, to)));
            return orbnone;
        }
        wk.ds = ds / 2, wk.cap = 0.8 * ds;
        if (wk.ds < shrink * wk.ds0) return wk.end = orbfloor;
    }
}

int family(double mu, int p, double ds, orbit out[], int n, int &count) {
    count = 0;
    walk wk;
    if (n < 0) return orbinput;
    if (begin(mu, p, ds, wk) != orbnone) return wk.end;
    if (n == 0) return orbnone;
    out[count++] = wk.last;
    while (count < n)
        if (advance(wk, out[count]) == orbnone)
            ++count;
        else
            return wk.end;
    return orbnone;
}

// Whether x0 lies between a and b (either way round).
static bool between(double x0, double a, double b) { return (a - x0) * (b - x0) <= 0; }

// The orbit through x0 (exactly) between the family's neighbours a and b: corrected at x0 from vy0
// interpolated between theirs, and taken only when it lies between them (near a turn in x0, where two
// orbits of the family are near, the correction may find the other one: the step between a and b is
// short there, the interpolation close, and none of the families tested turns).
static int through(double mu, double x0, const orbit &a, const orbit &b, orbit &o) {
    const double dv = b.vy0 - a.vy0, lo = std::min(a.vy0, b.vy0) - 0.1 * std::fabs(dv),
                 hi = std::max(a.vy0, b.vy0) + 0.1 * std::fabs(dv);
    const double u = b.x0 != a.x0 ? (x0 - a.x0) / (b.x0 - a.x0) : 0.5;
    const int r = correct(mu, x0, a.vy0 + u * dv, o);
    return r == orbnone && o.vy0 >= lo && o.vy0 <= hi ? orbnone : orbfail;
}

// Walks on from the first orbit of wk, up to orbmax orbits, gathering in out the orbits through x0 each time
// the family passes it (the first time from the point, between it and the first orbit), up to n.
static void seek(walk &wk, double x0, orbit out[], int n, int &count) {
    const fam &fm = wk.fm;
    orbit prev{}, next = wk.last;
    prev.x0 = fm.xl, prev.x1 = fm.xl;
    for (int i = 0; i < orbmax && count < n; ++i) {
        if (i > 0 && advance(wk, next) != orbnone) return;
        if (next.x0 == x0) {
            out[count++] = next;
        } else if (between(x0, prev.x0, next.x0) && !(i > 0 && prev.x0 == x0)) {
            const double a = (fm.xl - x0) * fm.side;
            const int r = i == 0 ? correct(fm.mu, x0, fm.slope * a, out[count])
                                 : through(fm.mu, x0, prev, next, out[count]);
            if (r == orbnone) ++count;
        }
        prev = next;
    }
}

int orbitsat(double mu, int p, double x0, double ds, orbit out[], int n, int &count) {
    count = 0;
    fam fm;
    if (!famstart(mu, p, fm) || !(ds > 0) || !std::isfinite(ds) || n < 1) return orbinput;
    const double mass = p == 2 ? xm2(mu) : xm1(mu); // the one on x0's side
    const double a = (fm.xl - x0) * fm.side;
    // NaN too; and not past that mass, where the family could never reach
    if (!(a > 0) || !((x0 - mass) * fm.side > rclose)) return orbinput;
    if (a <= linear) {
        const int r = correct1(mu, x0, fm.slope * a, out[0]);
        count = r == orbnone ? 1 : 0;
        return r;
    }
    walk wk;
    if (begin(mu, p, std::min(ds, a), wk) != orbnone) return wk.end;
    // a fine first step need not keep the search fine: the steps may grow as for the usual one
    wk.ds0 = std::max(wk.ds0, orbstep(mu, p)), wk.cap = grow * wk.ds0;
    seek(wk, x0, out, n, count);
    if (count > 0) return orbnone;
    return wk.end == orbnone ? orbfail : wk.end;
}

int orbitat(double mu, int p, double x0, double ds, orbit &o) {
    int count = 0;
    return orbitsat(mu, p, x0, ds, &o, 1, count);
}

// Where along the chord from a to b (each point corrected at right angles to it) index i (0 b, 1 bz) passes
// value v, which it does between a and b; the orbit there in o. The bracket is narrowed by bisection,
// its cut placed by regula falsi with the Illinois rule (Dowell and Jarratt, BIT 11 (1971) 168-174), which
// keeps bisection's guarantee but needs about 8 corrections instead of 40; it ends once the index is within
// 1e-10 of v.
static bool bisect(double mu, const orbit &a, const orbit &b, int i, double v, orbit &o) {
    const double dx = b.x0 - a.x0, dv = b.vy0 - a.vy0;
    const auto gap = [i, v](const orbit &q) { return (i == 0 ? q.b : q.bz) - v; };
    double t0 = 0, t1 = 1, g0 = gap(a), g1 = gap(b);
    int last = 0; // which end moved last: -1 t0, 1 t1
    o = std::fabs(g0) < std::fabs(g1) ? a : b;
    for (int k = 0; k < 60 && std::fabs(gap(o)) > 1e-10 * std::max(1.0, std::fabs(v)); ++k) {
        const double t = t0 + (t1 - t0) * g0 / (g0 - g1);
        orbit m;
        double g[2];
        if (!(t > t0 && t < t1) ||
            correctarc(mu, a.x0 + t * dx, a.vy0 + t * dv, dx, dv, arciter, m, g) != orbnone)
            return false;
        o = m;
        const double gm = gap(m);
        if ((gm > 0) == (g0 > 0)) {
            t0 = t, g0 = gm;
            if (last == -1) g1 /= 2; // the same end twice: halve the other's weight
            last = -1;
        } else {
            t1 = t, g1 = gm;
            if (last == 1) g0 /= 2;
            last = 1;
        }
    }
    return true;
}

void bifurcations(double mu, const orbit fam[], int n, orbbif out[], int nb, int &count) {
    count = 0;
    for (int j = 1; j < n && count < nb; ++j)
        for (int i = 0; i < 2 && count < nb; ++i)
            for (double v : {1.0, -1.0}) {
                const double ia = i == 0 ? fam[j - 1].b : fam[j - 1].bz, ib = i == 0 ? fam[j].b : fam[j].bz;
                if (count < nb && (ia - v) * (ib - v) < 0 &&
                    bisect(mu, fam[j - 1], fam[j], i, v, out[count].o))
                    out[count].index = i, out[count].value = v, ++count;
            }
}
