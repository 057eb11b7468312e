// The tubes of the Lyapunov orbits against what is known of invariant manifolds, checked with an integrator
// of the test's own (Boost.odeint's Runge-Kutta-Fehlberg 7(8) pair in long double, another method than the
// program's): the set-off directions are eigenvectors of the monodromy matrix taken here by finite
// differences; bodies followed back (unstable) or forward (stable) from the section come to the orbit, their
// distance shrinking by the eigenvalue a period; every cut keeps the orbit's Jacobi constant; the inner
// branches go into M2's realm and the outer ones do not; the stable tube is the unstable one's mirror image.
#include "model/manifold.h"
#include "model/force.h"
#include "test_potential.h"
#include <array>
// odeint's steppers copy work arrays that they size later: GCC's flow analysis takes them for unset
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/numeric/odeint.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using ld = long double;
using state = std::array<ld, 4>;

static const double em = 0.012150585609624; // the Earth-Moon mass fraction

// Follows s for time t, forward or backward, in long double, to relative and absolute error tol a step;
// look(s, t) sees each step's end.
template <class Look> static void follow(ld mu, state &s, ld t, ld tol, const Look &look) {
    namespace ode = boost::numeric::odeint;
    if (t == 0) return;
    const auto rates = [mu](const state &a, state &d, ld) {
        const ld dx1 = a[0] + mu, dx2 = a[0] - 1 + mu;
        const ld r1 = std::sqrt(dx1 * dx1 + a[1] * a[1]), r2 = std::sqrt(dx2 * dx2 + a[1] * a[1]);
        const ld g1 = (1 - mu) / (r1 * r1 * r1), g2 = mu / (r2 * r2 * r2);
        d = {a[2], a[3], 2 * a[3] + a[0] - g1 * dx1 - g2 * dx2, -2 * a[2] + a[1] - (g1 + g2) * a[1]};
    };
    auto stepper = ode::make_controlled(tol, tol, ode::runge_kutta_fehlberg78<state, ld>());
    ode::integrate_adaptive(stepper, rates, s, 0.0L, t, t / 100, look);
}

// The same as closely as long double allows, unwatched.
static void follow(ld mu, state &s, ld t) {
    follow(mu, s, t, 1e-18L, [](const state &, ld) {});
}

// The orbit's state at phase (time from its start), by the test's integrator.
static state onorbit(ld mu, const orbit &o, ld phase) {
    state s = {o.x0, 0, 0, o.vy0};
    follow(mu, s, phase);
    return s;
}

static ld apart(const state &a, const state &b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

static ld jacobi(ld mu, const state &s) { return -2 * upot(mu, s[0], s[1]) - s[2] * s[2] - s[3] * s[3]; }

// An orbit of Lp's family at mass fraction mu, i + 1 usual steps out from the point.
struct which {
    double mu;
    int p, i;
};

static orbit member(double mu, int p, int i) {
    orbit o{};
    const double dx = orbstep(mu, p), side = p == 3 ? -1 : 1;
    EXPECT_EQ(orbitat(mu, p, orbpoint(mu, p) - side * (i + 1) * dx, dx, o), orbnone);
    return o;
}

// The derivative of the state after time t (a period forward, or back) by the state at s: central
// differences of the test's integrator.
static void flowmap(ld mu, const state &s, ld t, ld m[4][4]) {
    const ld delta = 1e-8L;
    for (int j = 0; j < 4; ++j) {
        state a = s, b = s;
        a[j] += delta, b[j] -= delta;
        follow(mu, a, t);
        follow(mu, b, t);
        for (int i = 0; i < 4; ++i) m[i][j] = (a[i] - b[i]) / (2 * delta);
    }
}

// The eigenvalue of largest modulus of m, real and dominant, by power iteration.
static ld dominant(const ld m[4][4]) {
    ld v[4] = {1, -0.3L, 0.2L, 0.7L}, l = 0;
    for (int it = 0; it < 300; ++it) {
        ld u[4], big = 0;
        for (int i = 0; i < 4; ++i) {
            u[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
            if (std::fabs(u[i]) > std::fabs(big)) big = u[i];
        }
        l = big;
        for (int i = 0; i < 4; ++i) v[i] = u[i] / big;
    }
    return l;
}

// |m d - l d| / |l d|: how far d is from an eigenvector of m with eigenvalue l.
static ld miss(const ld m[4][4], const state &d, ld l) {
    ld num = 0, den = 0;
    for (int i = 0; i < 4; ++i) {
        const ld r = m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2] + m[i][3] * d[3] - l * d[i];
        num += r * r, den += l * d[i] * l * d[i];
    }
    return std::sqrt(num / den);
}

static const char *name[2][2] = {{"unstable inner", "unstable outer"}, {"stable inner", "stable outer"}};

// At each of a few phases the body sets off from the orbit by tubegap in position, along an eigenvector of
// the monodromy matrix taken there (a period's flow map, by finite differences here): the unstable ones
// with the dominant eigenvalue l, the stable ones with l of the map a period back.
TEST(Tubes, SetOffAlongTheMonodromysEigenvectors) {
    const which cases[] = {{em, 1, 20}, {em, 2, 40}, {0.3, 1, 10}};
    for (const auto &q : cases) {
        const orbit o = member(q.mu, q.p, q.i);
        const int n = 4;
        for (int kind : {tubeunstable, tubestable})
            for (int branch : {tubeinner, tubeouter}) {
                tubepoint pt[n];
                double start[n][4];
                ASSERT_EQ(tube(q.mu, q.p, o, kind, branch, pt, n, start), tubeok);
                for (int k = 0; k < n; ++k) {
                    EXPECT_NEAR(pt[k].phase, o.t * k / n, 1e-12);
                    const state x = onorbit(q.mu, o, pt[k].phase);
                    const state d = {start[k][0] - x[0], start[k][1] - x[1], start[k][2] - x[2],
                                     start[k][3] - x[3]};
                    EXPECT_NEAR(static_cast<double>(std::hypot(d[0], d[1])), tubegap, 1e-9);
                    ld m[4][4];
                    flowmap(q.mu, x, kind == tubeunstable ? o.t : -o.t, m);
                    const ld l = dominant(m);
                    EXPECT_GT(l, 10);
                    EXPECT_LT(miss(m, d, l), 1e-4)
                        << "f " << q.mu << " L" << q.p << " " << name[kind][branch] << " phase " << k;
                }
            }
    }
}

// Every body of each tube, followed back from where it stopped (at the section, out of the plot or on its
// clock) to its setting off (forward for the stable tubes, whose bodies arrive), is tubegap from the orbit's
// state at its phase; a period later (before, for the stable tubes) its distance is l times that, l the
// eigenvalue found here: the tube leaves (or meets) the orbit at the rate of its eigenvalue.
TEST(Tubes, BodiesFollowedBackComeToTheOrbit) {
    const which cases[] = {{em, 1, 20}, {em, 2, 40}, {0.3, 2, 10}};
    for (const auto &q : cases) {
        const orbit o = member(q.mu, q.p, q.i);
        ld m[4][4];
        flowmap(q.mu, {o.x0, 0, 0, o.vy0}, o.t, m);
        const ld l = dominant(m);
        for (int kind : {tubeunstable, tubestable})
            for (int branch : {tubeinner, tubeouter}) {
                const int n = 12;
                tubepoint pt[n];
                ASSERT_EQ(tube(q.mu, q.p, o, kind, branch, pt, n), tubeok);
                int seen = 0;
                ld worst = 0;
                for (const tubepoint &c : pt) {
                    const ld back = kind == tubeunstable ? -1 : 1;
                    const bool atmass = c.end == tubem1 || c.end == tubem2 || c.end == tubestep;
                    if (atmass || !(std::fabs(c.t) > o.t)) continue;
                    ++seen;
                    const state x = onorbit(q.mu, o, c.phase);
                    state s = {c.x, c.y, c.vx, c.vy};
                    follow(q.mu, s, back * (std::fabs(c.t) - o.t));
                    const ld later = apart(s, x);
                    follow(q.mu, s, back * o.t);
                    const ld first = apart(s, x);
                    const std::string at = std::string("f ") + std::to_string(q.mu) + " L" +
                                           std::to_string(q.p) + " " + name[kind][branch] + " phase " +
                                           std::to_string(c.phase);
                    EXPECT_NEAR(static_cast<double>(first / tubegap), 1, 0.1) << at;
                    EXPECT_NEAR(static_cast<double>(later / first / l), 1, 0.1) << at;
                    worst = std::max(worst, std::fabs(later / first / l - 1));
                }
                EXPECT_GT(seen, n / 2) << name[kind][branch];
                std::printf("f %.6f L%d %s: l %.1Lf, %d bodies, distance a period on / l - 1 at most %.3Lf\n",
                            q.mu, q.p, name[kind][branch], l, seen, worst);
            }
    }
}

// The section's cut keeps the orbit's Jacobi constant to 1e-9 (C written out here in long double) and lies
// on x = 1 - mu; every other body stopped where it says: out of the plot, at a mass, or on its clock.
TEST(Tubes, CutsKeepTheOrbitsJacobiConstant) {
    const which cases[] = {{em, 1, 20}, {em, 2, 40}, {0.001, 1, 40}, {0.3, 2, 10}, {0.5, 1, 50}};
    for (const auto &q : cases) {
        const orbit o = member(q.mu, q.p, q.i);
        const ld c0 = jacobi(q.mu, {o.x0, 0, 0, o.vy0});
        int cuts = 0;
        for (int kind : {tubeunstable, tubestable})
            for (int branch : {tubeinner, tubeouter}) {
                static tubepoint pt[100];
                ASSERT_EQ(tube(q.mu, q.p, o, kind, branch, pt, 100), tubeok);
                for (const tubepoint &c : pt) {
                    const std::string at = std::string("f ") + std::to_string(q.mu) + " L" +
                                           std::to_string(q.p) + " " + name[kind][branch] + " phase " +
                                           std::to_string(c.phase);
                    EXPECT_EQ(c.t > 0, kind == tubeunstable) << at;
                    const double r1 = std::hypot(c.x + q.mu, c.y), r2 = std::hypot(c.x - 1 + q.mu, c.y);
                    switch (c.end) {
                    case tubecut:
                        ++cuts;
                        EXPECT_NEAR(static_cast<double>(jacobi(q.mu, {c.x, c.y, c.vx, c.vy}) - c0), 0, 1e-9)
                            << at;
                        EXPECT_NEAR(c.x, 1 - q.mu, 1e-13) << at;
                        break;
                    case tubeplot: EXPECT_GT(std::max(std::fabs(c.x), std::fabs(c.y)), tubeedge) << at; break;
                    case tubem1: EXPECT_LT(r1, rclose) << at; break;
                    case tubem2: EXPECT_LT(r2, rclose) << at; break;
                    default: EXPECT_EQ(c.end, tubelong) << at;
                    }
                }
            }
        EXPECT_GT(cuts, 100) << "f " << q.mu << " L" << q.p;
    }
}

// The side on which a body followed from s for time t first strays more than 0.01 out of the x range
// [lo, hi]: -1 below it, 1 above it, 0 when it never does.
static int strays(ld mu, state s, ld t, ld lo, ld hi) {
    int side = 0;
    const auto look = [lo, hi, &side](const state &a, ld) {
        if (side == 0) side = a[0] < lo - 0.01L ? -1 : a[0] > hi + 0.01L ? 1 : 0;
    };
    follow(mu, s, t, 1e-15L, look);
    return side;
}

// |y| on the section x = 1 - mu where the region of Jacobi constant c around M2 ends, by bisection.
static ld band(ld mu, ld c) {
    ld lo = 1e-3L, hi = lo;
    while (-2 * upot(mu, 1 - mu, hi) > c) lo = hi, hi += 1e-3L;
    for (int i = 0; i < 100; ++i) {
        const ld mid = (lo + hi) / 2;
        (-2 * upot(mu, 1 - mu, mid) > c ? lo : hi) = mid;
    }
    return lo;
}

// Each body, followed here from where it set off for as long as it flew, first strays from the orbit's
// x range on M2's side when it is of an inner branch and on the other side when of an outer one. About an
// Earth-Moon L1 orbit whose C is above C(L2), M2's realm is closed: the inner bodies all reach the section
// within the band about M2 that C allows (or fall on M2), the outer ones never reach it.
TEST(Tubes, InnerBranchesGoToM2sRealmOuterOnesAway) {
    const which cases[] = {{em, 1, 10}, {em, 2, 40}};
    for (const auto &q : cases) {
        const orbit o = member(q.mu, q.p, q.i);
        const ld lo = std::min(o.x0, o.x1), hi = std::max(o.x0, o.x1), yz = band(q.mu, o.c);
        const int m2side = q.p == 1 ? 1 : -1;
        EXPECT_LT(yz, 0.2) << "L" << q.p;
        for (int kind : {tubeunstable, tubestable})
            for (int branch : {tubeinner, tubeouter}) {
                const int n = 20;
                tubepoint pt[n];
                double start[n][4];
                ASSERT_EQ(tube(q.mu, q.p, o, kind, branch, pt, n, start), tubeok);
                for (int k = 0; k < n; ++k) {
                    const tubepoint &c = pt[k];
                    const std::string at = std::string("L") + std::to_string(q.p) + " " + name[kind][branch] +
                                           " phase " + std::to_string(c.phase);
                    const state s = {start[k][0], start[k][1], start[k][2], start[k][3]};
                    EXPECT_EQ(strays(q.mu, s, c.t, lo, hi), branch == tubeinner ? m2side : -m2side) << at;
                    if (branch == tubeinner && c.end == tubecut) { EXPECT_LT(std::fabs(c.y), yz) << at; }
                    if (q.p == 1) { // M2's realm closed: the inner bodies all reach it, the outer ones none
                        EXPECT_EQ(c.end == tubecut || c.end == tubem2, branch == tubeinner) << at;
                    }
                }
            }
    }
}

// The equations keep their form when y, vx and time change sign, and the orbit is its own mirror image:
// the stable tube is the unstable one mirrored, the body setting off at phase T - p of the one meeting the
// section where the body setting off at p of the other does, mirrored, at the opposite time.
TEST(Tubes, StableTubeIsTheUnstableOneMirrored) {
    const which cases[] = {{em, 1, 20}, {em, 2, 40}};
    for (const auto &q : cases) {
        const orbit o = member(q.mu, q.p, q.i);
        for (int branch : {tubeinner, tubeouter}) {
            const int n = 20;
            tubepoint u[n], s[n];
            ASSERT_EQ(tube(q.mu, q.p, o, tubeunstable, branch, u, n), tubeok);
            ASSERT_EQ(tube(q.mu, q.p, o, tubestable, branch, s, n), tubeok);
            for (int k = 0; k < n; ++k) {
                const tubepoint &a = s[k], &b = u[(n - k) % n];
                const std::string at =
                    std::string("L") + std::to_string(q.p) + " " + name[0][branch] + " " + std::to_string(k);
                EXPECT_EQ(a.end, b.end) << at;
                if (a.end != tubecut) continue;
                EXPECT_NEAR(a.y, -b.y, 1e-6) << at;
                EXPECT_NEAR(a.vx, -b.vx, 1e-6) << at;
                EXPECT_NEAR(a.vy, b.vy, 1e-6) << at;
                EXPECT_NEAR(a.t, -b.t, 1e-6) << at;
            }
        }
    }
}

// What has no tube is refused, and nothing is written.
TEST(Tubes, Refusals) {
    const orbit o = member(em, 1, 20), big = member(em, 1, 150), l3 = member(em, 3, 5),
                calm = member(0.5, 1, 105);
    orbit off = o;
    off.vy0 *= 1.01;
    const double nan = std::nan("");
    const struct {
        double mu;
        int p;
        const orbit &o;
        int kind, branch, n, why;
    } bad[] = {
        {em, 3, l3, tubeunstable, tubeinner, 10, tubeinput},
        {em, 0, o, tubeunstable, tubeinner, 10, tubeinput},
        {em, 1, o, 2, tubeinner, 10, tubeinput},
        {em, 1, o, -1, tubeinner, 10, tubeinput},
        {em, 1, o, tubestable, 2, 10, tubeinput},
        {em, 1, o, tubestable, tubeouter, 0, tubeinput},
        {em, 1, o, tubestable, tubeouter, tubemaxpoints + 1, tubeinput},
        {0.0009, 1, o, tubeunstable, tubeinner, 10, tubeinput},
        {0.6, 1, o, tubeunstable, tubeinner, 10, tubeinput},
        {nan, 1, o, tubeunstable, tubeinner, 10, tubeinput},
        {em, 1, off, tubeunstable, tubeinner, 10, tubeorbit},
        {em, 1, big, tubeunstable, tubeinner, 10, tubecross},
        {0.5, 1, calm, tubestable, tubeouter, 10, tubeflat},
    };
    EXPECT_EQ(calm.nu, 1); // a stable orbit
    for (const auto &b : bad) {
        static tubepoint pt[tubemaxpoints + 1];
        pt[0].end = -7;
        EXPECT_EQ(tube(b.mu, b.p, b.o, b.kind, b.branch, pt, b.n), b.why)
            << "f " << b.mu << " L" << b.p << " kind " << b.kind << " branch " << b.branch << " n " << b.n;
        EXPECT_EQ(pt[0].end, -7);
    }
}
