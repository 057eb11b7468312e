// The two-mass model: potential, Lagrangian points and level tables, checked against independent answers.
#include "model/model.h"
#include "state/plotstate.h"
#include "test_potential.h"
#include "test_state.h"
#include <gtest/gtest.h>
#include <cmath>

static void at(double frac) {
    startwith(frac);
    model_update();
}

// The axial force in long double, with soft (eps) or without (0) in the squared distances: answers found
// independently of the solver.
static long double force(long double x, long double soft) {
    const long double m = f, d1 = x - (long double)xa, d2 = x - (long double)xb;
    const long double g1 = (1 - m) / (d1 * d1 + soft), g2 = m / (d2 * d2 + soft);
    return (d1 < 0 ? -g1 : g1) + (d2 < 0 ? -g2 : g2) - x;
}

static long double bisect(long double lo, long double hi, long double soft) {
    const bool rising = force(lo, soft) < 0;
    for (int n = 0; n < 200; ++n) {
        const long double mid = (lo + hi) / 2;
        if ((force(mid, soft) < 0) == rising) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2;
}

// The potential as the model softens it.
static long double potl(long double x, long double y) { return upot(f, x, y, eps); }

TEST(Potential, KnownValues) {
    at(0.1);
    EXPECT_NEAR(pot(xa, 0), -0.9 / std::sqrt(1e-8) - 0.1 / std::sqrt(1 + 1e-8) - 0.005, 1e-9);
    EXPECT_NEAR(pot(xa, 0), -9000.105, 1e-3);
    const struct { double frac, l4; } rows[] = {{0.1, -1.455}, {0.5, -1.375}, {0.001, -1.4995005}};
    for (auto r : rows) {
        at(r.frac);
        EXPECT_NEAR(pot(xl4, yl4), r.l4 + 5e-9, 1e-10) << r.frac;
        EXPECT_NEAR(pot(xl4, yl4), (double)potl(xl4, yl4), 1e-14) << r.frac;
    }
    at(0.5);
    EXPECT_NEAR(pot(0, 0), -2 / std::sqrt(1 + 4e-8), 1e-15);
}

TEST(Potential, Symmetries) {
    for (double frac : {0.1, 0.5}) {
        at(frac);
        for (double x = -1.7; x < 1.7; x += 0.0931)
            for (double y = 0; y < 1.6; y += 0.113) {
                EXPECT_EQ(pot(x, -y), pot(x, y));
                if (frac == 0.5) { EXPECT_EQ(pot(-x, y), pot(x, y)) << x << ' ' << y; }
            }
    }
}

TEST(LagrangePoints, PublishedFigures) {
    const struct {
        double frac, l1, l2, l3, l4;
    } rows[] = {
        {0.1, 0.609035, 1.259700, -1.041609, 0.4},
        {0.001, 0.931287, 1.069916, -1.000417, 0.499},
        {0.5, 0.0, 1.198406, -1.198406, 0.0},
    };
    for (auto r : rows) {
        at(r.frac);
        EXPECT_EQ(xa, -r.frac);
        EXPECT_EQ(xb, 1 - r.frac);
        EXPECT_NEAR(xl1, r.l1, 1e-6) << r.frac;
        EXPECT_NEAR(xl2, r.l2, 1e-6) << r.frac;
        EXPECT_NEAR(xl3, r.l3, 1e-6) << r.frac;
        EXPECT_EQ(xl4, r.l4) << r.frac;
        EXPECT_EQ(yl4, 0.8660254037844386);
    }
    at(0.5);
    EXPECT_LT(std::fabs(xl1), 1e-15);
    EXPECT_FALSE(std::signbit(xl4));
}

TEST(LagrangePoints, L4SnapsToZeroNearHalf) {
    const struct {
        double frac, l4;
    } rows[] = {{0.4999995, 0.0}, {0.5, 0.0}, {0.499, 0.5 - 0.499}, {0.1, 0.4}};
    for (auto r : rows) {
        at(r.frac);
        EXPECT_EQ(xl4, r.l4) << r.frac;
        EXPECT_FALSE(std::signbit(xl4)) << r.frac;
    }
}

// Every mass fraction the keys reach: each point the solver finds is the root that bisection finds in its
// own stretch of the axis (between the masses, beyond M2, beyond M1), so no solve has left its branch for a
// root elsewhere, and the solver started there stays where it is.
TEST(LagrangePoints, EverySolveConvergesInItsBranch) {
    for (int k = 1; k <= 500; ++k) {
        at(k * 0.001);
        const long double soft = eps, a = xa, b = xb;
        const struct {
            double found;
            long double lo, hi;
            int branch; // of lforce: 0 between the masses, 1 right of both, -1 left of both
            const char *name;
        } solves[] = {
            {xl1, a + 1e-3L, b - 1e-9L, 0, "L1"},
            {xl2, b + 1e-9L, 3, 1, "L2"},
            {xl3, -3, a - 1e-9L, -1, "L3"},
        };
        for (auto s : solves) {
            EXPECT_NEAR(s.found, (double)bisect(s.lo, s.hi, soft), 1e-10) << "k=" << k << ' ' << s.name;
            double fx, dfx, again;
            int branch;
            lforce(f, eps, s.found, fx, dfx, branch);
            EXPECT_EQ(branch, s.branch) << "k=" << k << ' ' << s.name;
            lpoint(f, eps, s.found, again);
            EXPECT_NEAR(again, s.found, 1e-12) << "k=" << k << ' ' << s.name;
        }
        EXPECT_LT(xl3, xa);
        EXPECT_LT(xa, xl1);
        EXPECT_LT(xl1, xb);
        EXPECT_LT(xb, xl2);
    }
}

// The solver keeps eps in its denominators, which moves each zero by up to 5e-8 from the force of bare
// point masses; the potential there is flat, so its value agrees far more closely.
TEST(LagrangePoints, ZerosOfTheForce) {
    for (int k = 1; k <= 500; k += 7) {
        at(k * 0.001);
        for (long double soft : {(long double)eps, 0.0L}) {
            const long double roots[] = {bisect((long double)xa + 1e-3L, (long double)xb - 1e-9L, soft),
                                         bisect((long double)xb + 1e-9L, 3, soft),
                                         bisect(-3, (long double)xa - 1e-9L, soft)};
            const double found[] = {xl1, xl2, xl3};
            for (int n = 0; n < 3; ++n) {
                EXPECT_NEAR(found[n], (double)roots[n], soft > 0 ? 1e-10 : 1e-7)
                    << "k=" << k << " L" << n + 1;
                EXPECT_NEAR(pot(found[n], 0), (double)potl(roots[n], 0), 1e-12) << "k=" << k << " L" << n + 1;
            }
        }
    }
}

TEST(LagrangePoints, SolverEdges) {
    at(0.1);
    double fx, dfx;
    int branch;
    lforce(f, eps, xa, fx, dfx, branch);
    EXPECT_EQ(branch, 1); // exactly on M1 counts as right of both
    for (double known : {xl1, xl2, xl3}) {
        double again;
        lpoint(f, eps, known, again);
        EXPECT_NEAR(again, known, 1e-8);
    }
    double same;
    at(0.5);
    const double l4 = yl4;
    at(0.001);
    EXPECT_EQ(yl4, l4);
    lpoint(f, eps, xl2, same);
    EXPECT_NEAR(same, xl2, 1e-8);
}

TEST(Levels, NormalBands) {
    const int bands[30] = {15, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 12, 11, 11, 11,
                           10, 10, 10, 9,  9,  9,  8,  8,  8,  7,  7,  7,  7,  7,  7};
    const struct { double frac, p; } rows[] = {{0.1, -1.455}, {0.5, -1.375}, {0.001, -1.4995005}};
    for (auto r : rows) {
        at(r.frac);
        setlevel();
        ASSERT_EQ(level, 30);
        const double p = pot(xl4, yl4);
        EXPECT_NEAR(p, r.p, 1e-8);
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(fl[i], p - (i + 0.5) * 0.025) << i;
            EXPECT_NEAR(fl[i], r.p - 0.0125 - 0.025 * i, 1e-8) << i;
            EXPECT_EQ(cl[i], bands[i]) << i;
            if (i > 0) { EXPECT_LT(fl[i], fl[i - 1]); }
        }
    }
    at(0.1);
    setlevel();
    EXPECT_NEAR(fl[0], -1.4675, 1e-8);
    EXPECT_NEAR(fl[1], -1.4925, 1e-8);
    EXPECT_NEAR(fl[29], -2.1925, 1e-8);
}

TEST(Levels, CriticalLevels) {
    const struct {
        double frac, l1, l2, l3, tol;
    } rows[] = {
        {0.1, -1.798477, -1.733342, -1.549789, 1e-6},
        {0.5, -2 + 3e-8, -1.728398, -1.728398, 1e-6},
        {0.001, -1.519974, -1.519308, -1.500500, 1e-6},
    };
    for (auto r : rows) {
        at(r.frac);
        setlevel();
        for (int i = 3; i < 30; ++i) fl[i] = 1000 + i, cl[i] = 99;
        for (int mode : {2, 7, 0, -1}) {
            cont = mode;
            setlevel();
            ASSERT_EQ(level, 3);
            EXPECT_EQ(fl[0], pot(xl1, 0) - eps);
            EXPECT_EQ(fl[1], pot(xl2, 0) - eps);
            EXPECT_EQ(fl[2], pot(xl3, 0) - eps);
            EXPECT_NEAR(fl[0], r.l1, r.tol) << r.frac;
            EXPECT_NEAR(fl[1], r.l2, r.tol) << r.frac;
            EXPECT_NEAR(fl[2], r.l3, r.tol) << r.frac;
            EXPECT_EQ(cl[0], 11);
            EXPECT_EQ(cl[1], 14);
            EXPECT_EQ(cl[2], 15);
            for (int i = 3; i < 30; ++i) EXPECT_EQ(fl[i], 1000 + i); // left for the other mode
        }
    }
    at(0.5);
    cont = 2;
    setlevel();
    EXPECT_NEAR(fl[1], fl[2], 1e-12);
    EXPECT_NEAR(fl[0], -2 + 3e-8, 1e-9);
    at(0.001);
    cont = 2;
    setlevel();
    EXPECT_GT(fl[2], -1.5120); // the L3 level lies above the first normal level
}
