// The Lyapunov orbits against what is known of them and against independent computations written out here:
// the Earth-Moon collinear points' published Jacobi constants and linear periods, the points' linearisation,
// each orbit closing after its period under a plain fixed-step Runge-Kutta integrator in long double, its
// mirror symmetry, and the monodromy matrix taken by finite differences of that integrator. Then what the
// page gets of them, and the region a Jacobi constant forbids against U written out here.
#include "app/page.h"
#include "model/motion.h"
#include "model/orbits.h"
#include "state/plotstate.h"
#include "test_state.h"
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>

using ld = long double;

static const double em = 0.012150585609624; // the Earth-Moon mass fraction of the published figures

// The axial pull on the x axis (zero at a collinear point) and the sum c of the masses' pulls over their
// distances cubed, in long double.
static ld axial(ld mu, ld x) {
    const ld d1 = x + mu, d2 = x - 1 + mu;
    return x - (1 - mu) * d1 / std::fabs(d1 * d1 * d1) - mu * d2 / std::fabs(d2 * d2 * d2);
}
static ld pulls(ld mu, ld x) {
    const ld r1 = std::fabs(x + mu), r2 = std::fabs(x - 1 + mu);
    return (1 - mu) / (r1 * r1 * r1) + mu / (r2 * r2 * r2);
}

// Lp by bisection on the axial pull between the masses (L1), beyond M2 (L2) and beyond M1 (L3).
static ld lpoint(ld mu, int p) {
    ld lo = p == 1 ? -mu + 1e-9L : p == 2 ? 1 - mu + 1e-9L : -2;
    ld hi = p == 1 ? 1 - mu - 1e-9L : p == 2 ? 2 : -mu - 1e-9L;
    for (int i = 0; i < 200; ++i) {
        const ld mid = (lo + hi) / 2;
        (axial(mu, mid) > 0) == (axial(mu, hi) > 0) ? hi = mid : lo = mid;
    }
    return (lo + hi) / 2;
}

static ld upot(ld mu, ld x, ld y) {
    const ld r1 = std::sqrt((x + mu) * (x + mu) + y * y), r2 = std::sqrt((x - 1 + mu) * (x - 1 + mu) + y * y);
    return -(1 - mu) / r1 - mu / r2 - (x * x + y * y) / 2;
}

// The linearisation at a collinear point: with Uxx = 1 + 2c and Uyy = 1 - c, the solutions exp(l t) of
// x'' - 2y' = Uxx x, y'' + 2x' = Uyy y have l^4 + (4 - Uxx - Uyy) l^2 + Uxx Uyy = 0; one root l^2 is
// negative (the oscillation, w^2 = -l^2) and one positive (the saddle, ls^2).
static void linear(ld mu, int p, ld &w, ld &ls) {
    const ld c = pulls(mu, lpoint(mu, p)), uxx = 1 + 2 * c, uyy = 1 - c;
    const ld b = 4 - uxx - uyy, disc = std::sqrt(b * b - 4 * uxx * uyy);
    w = std::sqrt((b + disc) / 2);
    ls = std::sqrt((disc - b) / 2);
}

// The equations of motion in long double, and a fixed-step fourth-order Runge-Kutta integrator over them.
static void rates(ld mu, const ld s[4], ld d[4]) {
    const ld dx1 = s[0] + mu, dx2 = s[0] - 1 + mu;
    const ld r1 = std::sqrt(dx1 * dx1 + s[1] * s[1]), r2 = std::sqrt(dx2 * dx2 + s[1] * s[1]);
    const ld g1 = (1 - mu) / (r1 * r1 * r1), g2 = mu / (r2 * r2 * r2);
    d[0] = s[2], d[1] = s[3];
    d[2] = 2 * s[3] + s[0] - g1 * dx1 - g2 * dx2;
    d[3] = -2 * s[2] + s[1] - (g1 + g2) * s[1];
}
static void rk4(ld mu, ld s[4], ld t, int n) {
    const ld h = t / n;
    for (int i = 0; i < n; ++i) {
        ld k1[4], k2[4], k3[4], k4[4], w[4];
        rates(mu, s, k1);
        for (int c = 0; c < 4; ++c) w[c] = s[c] + h / 2 * k1[c];
        rates(mu, w, k2);
        for (int c = 0; c < 4; ++c) w[c] = s[c] + h / 2 * k2[c];
        rates(mu, w, k3);
        for (int c = 0; c < 4; ++c) w[c] = s[c] + h * k3[c];
        rates(mu, w, k4);
        for (int c = 0; c < 4; ++c) s[c] += h / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
    }
}
static const int rksteps = 40000; // steps of a period: its error far below what the tests allow

static ld gap(const ld a[4], const ld b[4]) {
    ld worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(a[c] - b[c]));
    return worst;
}

// The linear periods at the Earth-Moon points, as published (L1 2.69158, L2 3.37326, L3 6.2184), and the
// points' Jacobi constants (C(L1) 3.18834, C(L2) 3.17216; C(L3) from the bisection's point here): the
// smallest orbit of each family has nearly both, and its largest eigenvalue is near exp(ls T).
TEST(Orbits, SmallestOrbitsAreTheLinearSolution) {
    const struct {
        int p;
        double period, c;
    } pts[] = {{1, 2.69158, 3.18834}, {2, 3.37326, 3.17216}, {3, 6.2184, NAN}};
    for (const auto &q : pts) {
        ld w, ls;
        linear(em, q.p, w, ls);
        const double tlin = static_cast<double>(2 * M_PIl / w);
        EXPECT_NEAR(tlin, q.period, 1e-4) << "L" << q.p;
        const double cp = std::isnan(q.c) ? static_cast<double>(-2 * upot(em, lpoint(em, q.p), 0)) : q.c;
        orbit o[2];
        int n = 0;
        EXPECT_EQ(family(em, q.p, orbstep(em, q.p), o, 2, n), orbnone);
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(o[0].t, tlin, 1e-3) << "L" << q.p;
        EXPECT_NEAR(o[0].c, cp, 1e-4) << "L" << q.p;
        EXPECT_LT(o[1].c, o[0].c); // larger orbits, lower C
        const double lmax = static_cast<double>(std::exp(ls * o[0].t));
        EXPECT_NEAR(o[0].nu, (lmax + 1 / lmax) / 2, 0.01 * o[0].nu) << "L" << q.p;
        EXPECT_NEAR(orbpoint(em, q.p), static_cast<double>(lpoint(em, q.p)), 1e-7);
        std::printf("L%d: linear period %.6f, smallest orbit x0 %.9f vy0 %.9f T %.6f C %.6f nu %.2f\n", q.p,
                    tlin, o[0].x0, o[0].vy0, o[0].t, o[0].c, o[0].nu);
    }
}

// Orbits over the families at several f, each followed for a period by the plain integrator from its start:
// it comes back to its start, crosses the axis at right angles at half its period where it says, and its
// second half is its first mirrored in the x axis and run backwards.
TEST(Orbits, EveryOrbitClosesAndIsSymmetric) {
    static orbit o[40];
    for (double mu : {0.001, em, 0.1, 0.3, 0.5})
        for (int p = 1; p <= 3; ++p) {
            int n = 0;
            family(mu, p, orbstep(mu, p), o, 40, n);
            EXPECT_GE(n, 30) << "f " << mu << " L" << p;
            for (int i : {0, 9, 29}) {
                if (i >= n) continue;
                const orbit &q = o[i];
                const ld start[4] = {q.x0, 0, 0, q.vy0};
                ld s[4] = {q.x0, 0, 0, q.vy0};
                rk4(mu, s, q.t, rksteps);
                EXPECT_LT(gap(s, start), 1e-9) << "f " << mu << " L" << p << " orbit " << i;
                ld h[4] = {q.x0, 0, 0, q.vy0};
                rk4(mu, h, q.t / 2, rksteps / 2);
                const ld across[4] = {q.x1, 0, 0, h[3]};
                EXPECT_LT(gap(h, across), 1e-9) << "f " << mu << " L" << p << " orbit " << i;
                for (double tau : {0.1, 0.3}) {
                    ld a[4] = {q.x0, 0, 0, q.vy0}, b[4] = {q.x0, 0, 0, q.vy0};
                    rk4(mu, a, q.t * (0.5 - tau), rksteps / 2);
                    rk4(mu, b, q.t * (0.5 + tau), rksteps / 2);
                    const ld mirror[4] = {b[0], -b[1], -b[2], b[3]};
                    EXPECT_GT(std::fabs(a[1]), 1e-6); // off the axis: the comparison means something
                    EXPECT_LT(gap(a, mirror), 1e-9) << "f " << mu << " L" << p << " orbit " << i;
                }
            }
        }
}

// Solves a x = b for 4 x 4 a by Gaussian elimination with partial pivoting.
static void solve(const double a[4][4], const double b[4], double x[4]) {
    double w[4][5];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) w[i][j] = a[i][j];
        w[i][4] = b[i];
    }
    for (int c = 0; c < 4; ++c) {
        int piv = c;
        for (int i = c + 1; i < 4; ++i)
            if (std::fabs(w[i][c]) > std::fabs(w[piv][c])) piv = i;
        for (int j = 0; j < 5; ++j) std::swap(w[c][j], w[piv][j]);
        for (int i = c + 1; i < 4; ++i) {
            const double g = w[i][c] / w[c][c];
            for (int j = c; j < 5; ++j) w[i][j] -= g * w[c][j];
        }
    }
    for (int i = 3; i >= 0; --i) {
        double sum = w[i][4];
        for (int j = i + 1; j < 4; ++j) sum -= w[i][j] * x[j];
        x[i] = sum / w[i][i];
    }
}

// The eigenvalue of largest modulus of m (inverse: of m^-1) by power iteration, for a real dominant one.
static double dominant(const double m[4][4], bool inverse) {
    double v[4] = {1, 0.3, -0.2, 0.7}, lambda = 0;
    for (int it = 0; it < 200; ++it) {
        double u[4];
        if (inverse) {
            solve(m, v, u);
        } else {
            for (int i = 0; i < 4; ++i)
                u[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
        }
        int big = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(u[i]) > std::fabs(u[big])) big = i;
        lambda = u[big] / v[big];
        for (int i = 0; i < 4; ++i) v[i] = u[i] / u[big];
    }
    return inverse ? 1 / lambda : lambda;
}

// The characteristic polynomial det(l I - m) = l^4 + k[3] l^3 + k[2] l^2 + k[1] l + k[0] by the method of
// Faddeev and LeVerrier.
static void charpoly(const double m[4][4], double k[4]) {
    double b[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int step = 1; step <= 4; ++step) {
        double ab[4][4], tr = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                ab[i][j] = 0;
                for (int l = 0; l < 4; ++l) ab[i][j] += m[i][l] * b[l][j];
            }
        for (int i = 0; i < 4; ++i) tr += ab[i][i];
        k[4 - step] = -tr / step;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) b[i][j] = ab[i][j] + (i == j ? k[4 - step] : 0);
    }
}

// The monodromy matrix the correction gives against central differences of the plain integrator's period
// map; its eigenvalues come as 1, 1, l, 1/l (the sum and product of the pair left when l and 1/l, found by
// power iteration, are divided out are 2 and 1); the stability index is (l + 1/l) / 2 of the differences'.
TEST(Orbits, MonodromyIsThePeriodMapsDerivative) {
    const struct {
        double mu;
        int p, i; // orbit i of the family at its usual step
    } cases[] = {{em, 1, 0}, {em, 1, 15}, {em, 2, 5}, {em, 3, 20}, {0.1, 1, 10}, {0.3, 2, 10}, {0.5, 3, 5}};
    for (const auto &q : cases) {
        const double dx = orbstep(q.mu, q.p), side = q.p == 3 ? -1 : 1;
        orbit o;
        ASSERT_EQ(orbitat(q.mu, q.p, orbpoint(q.mu, q.p) - side * (q.i + 1) * dx, dx, o), orbnone);
        double m[4][4], fd[4][4], big = 0;
        orbit again;
        ASSERT_EQ(correct(q.mu, o.x0, o.vy0, again, m), orbnone);
        EXPECT_NEAR(again.vy0, o.vy0, 1e-12);
        const double delta = 1e-8; // small: the period map bends as sharply as lmax is large
        for (int j = 0; j < 4; ++j) {
            ld a[4] = {o.x0, 0, 0, o.vy0}, b[4] = {o.x0, 0, 0, o.vy0};
            a[j] += delta, b[j] -= delta;
            rk4(q.mu, a, o.t, rksteps);
            rk4(q.mu, b, o.t, rksteps);
            for (int i = 0; i < 4; ++i) fd[i][j] = static_cast<double>((a[i] - b[i]) / (2 * delta));
        }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) big = std::max(big, std::fabs(fd[i][j]));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(m[i][j], fd[i][j], 1e-5 * big) << "f " << q.mu << " L" << q.p << " m" << i << j;
        const double lmax = dominant(m, false), lmin = dominant(m, true);
        EXPECT_NEAR(lmax * lmin, 1, 1e-6) << "f " << q.mu << " L" << q.p;
        double k[4];
        charpoly(m, k);
        // divide l^4 + k3 l^3 + ... by (l - lmax)(l - lmin) = l^2 - s l + r: the quotient l^2 + q1 l + q0
        const double s = lmax + lmin, r = lmax * lmin;
        const double q1 = k[3] + s, q0 = k[2] + s * q1 - r;
        EXPECT_NEAR(-q1, 2, 1e-6) << "f " << q.mu << " L" << q.p; // the pair's sum
        EXPECT_NEAR(q0, 1, 1e-6) << "f " << q.mu << " L" << q.p;  // and product
        const double lfd = dominant(fd, false);
        EXPECT_NEAR(o.nu, (lfd + 1 / lfd) / 2, 1e-5 * o.nu) << "f " << q.mu << " L" << q.p;
        std::printf("f %.6f L%d x0 %.6f: lmax %.6g, lmax lmin - 1 %.1e, the pair's sum - 2 %.1e, nu %.6g\n",
                    q.mu, q.p, o.x0, lmax, lmax * lmin - 1, -q1 - 2, o.nu);
    }
}

// What is no family is refused; a family stops with its reason; the orbit through an x0 is the family's
// orbit there; and the plot state, which the points are found through, is as it was.
TEST(Orbits, RefusalsReasonsAndThePlotState) {
    startstate();
    f = 0.25, xa = 0.5, xb = 0.7, xl1 = 1, xl2 = 2, xl3 = 3, xl4 = 4, yl4 = 5; // no frame's: must stay so
    static orbit o[300];
    int n = -1;
    const double nan = std::nan("");
    const struct {
        double mu;
        int p;
        double dx;
    } bad[] = {{0, 1, 1e-3},   {0.0009, 1, 1e-3}, {0.5001, 2, 1e-3}, {nan, 1, 1e-3}, {0.1, 0, 1e-3},
               {0.1, 4, 1e-3}, {0.1, 1, 0},       {0.1, 1, -1e-3},   {0.1, 2, nan}};
    for (const auto &b : bad) {
        EXPECT_EQ(family(b.mu, b.p, b.dx, o, 5, n), orbinput) << b.mu << " L" << b.p << " " << b.dx;
        EXPECT_EQ(n, 0);
        orbit one;
        EXPECT_EQ(orbitat(b.mu, b.p, 0.5, b.dx, one), orbinput) << b.mu << " L" << b.p << " " << b.dx;
    }
    // x0 on the point itself or its inner side, or not a number
    for (int p = 1; p <= 3; ++p) {
        const double xl = orbpoint(em, p), side = p == 3 ? -1 : 1;
        for (double x0 : {xl, xl + side * 1e-3, nan}) {
            orbit one;
            EXPECT_EQ(orbitat(em, p, x0, 1e-3, one), orbinput) << "L" << p << " x0 " << x0;
        }
    }
    // Earth-Moon L2's family runs into the Moon: it stops, short of the array, with a reason that says so
    const int r = family(em, 2, orbstep(em, 2), o, 300, n);
    EXPECT_TRUE(r == orbm2 || r == orbfail) << r;
    EXPECT_GT(n, 100);
    EXPECT_LT(n, 300);
    EXPECT_LT(o[n - 1].x0 - (1 - em), 0.02); // within a few hundredths of the Moon
    // the orbit through a family's x0 from orbitat, however fine its steps, is that family member
    for (int i : {0, 7, 40}) {
        orbit one;
        EXPECT_EQ(orbitat(em, 2, o[i].x0, orbstep(em, 2) / 3, one), orbnone);
        EXPECT_NEAR(one.vy0, o[i].vy0, 1e-10) << i;
        EXPECT_NEAR(one.t, o[i].t, 1e-10) << i;
    }
    // the orbit through x0 starts at x0 to the last bit, also where x0 less the point rounds (beyond twice
    // the point's distance from 0)
    for (double x0 : {0.0123456789, -0.03, 0.1}) {
        orbit one;
        ASSERT_EQ(orbitat(0.3, 1, x0, orbstep(0.3, 1), one), orbnone) << x0;
        EXPECT_EQ(one.x0, x0);
    }
    EXPECT_EQ(f, 0.25);
    EXPECT_EQ(xa, 0.5);
    EXPECT_EQ(xb, 0.7);
    EXPECT_EQ(xl1 + xl2 + xl3 + xl4 + yl4, 15);
    // the path of an orbit: starts and ends at x0 on the axis, and reaches x1 half way round
    double xy[101][2];
    ASSERT_EQ(orbpath(em, o[20], xy, 101), 101);
    EXPECT_NEAR(xy[0][0], o[20].x0, 1e-12);
    EXPECT_NEAR(xy[100][0], o[20].x0, 1e-9);
    EXPECT_NEAR(xy[100][1], 0, 1e-9);
    EXPECT_NEAR(xy[50][0], o[20].x1, 1e-9);
    EXPECT_NEAR(xy[50][1], 0, 1e-9);
}

// The page's family, found as the page's worker finds it and copied into the program's room as the page
// copies it: its figures, its CSV (which reads back as the same doubles), the orbit through a typed x0, and
// its path in canvas pixels through the start and the other crossing. A handover the program refuses keeps no
// orbit.
TEST(OrbitPage, FiguresTextAndPath) {
    startwith(0.012);
    ASSERT_EQ(pgorbitbytes(), static_cast<int>(sizeof(orbit)));
    orbit *room = static_cast<orbit *>(pgorbitroom());
    int n = 0;
    ASSERT_EQ(family(0.012, 1, orbstep(0.012, 1), room, 12, n), orbnone);
    ASSERT_EQ(n, 12);
    for (const auto &[p, frac, count] : {std::tuple{4, 0.012, 5},
                                         {0, 0.012, 5},
                                         {1, 0.012, maxorbits + 1},
                                         {1, 0.012, -1},
                                         {1, 0.0005, 5},
                                         {1, NAN, 5}}) {
        EXPECT_EQ(pgtakefamily(p, frac, count, orbnone), 0) << p << " " << frac << " " << count;
        EXPECT_EQ(pgfamilywhy(), orbinput);
        EXPECT_TRUE(std::isnan(pgorbit(0, 0)));
        EXPECT_STREQ(pgorbitcsv(0), "");
    }
    ASSERT_EQ(pgtakefamily(1, 0.012, 12, orbnone), 12);
    EXPECT_EQ(pgfamilywhy(), orbnone);
    EXPECT_EQ(pgorbit(11, 0), room[11].x0);
    for (int i : {0, 11}) {
        const char *text = pgorbitcsv(i);
        const char *head = "point,f,x0,vy0,period,jacobi,stability,inplane,outofplane,closest\nL1,";
        ASSERT_EQ(std::strncmp(text, head, std::strlen(head)), 0) << text;
        const char *p = text + std::strlen(head);
        char *end = nullptr;
        EXPECT_EQ(std::strtod(p, &end), 0.012);
        for (int c : {0, 1, 2, 3, 4}) {
            EXPECT_EQ(*end, ',');
            EXPECT_EQ(std::strtod(end + 1, &end), pgorbit(i, c)) << i << " " << c;
        }
        for (int c = 0; c < 3; ++c) { // the indices and the closest approach, after today's columns
            EXPECT_EQ(*end, ',');
            EXPECT_TRUE(std::isfinite(std::strtod(end + 1, &end))) << i << " " << c;
        }
        EXPECT_STREQ(end, "\n");
    }
    EXPECT_TRUE(std::isnan(pgorbit(12, 0)));
    EXPECT_TRUE(std::isnan(pgorbit(0, 8)));
    // e-fold growth: lmax^(t / T) = e, with lmax from the index by l + 1/l = 2 nu solved here another way
    for (int i : {0, 11}) {
        const double nu = pgorbit(i, 4), l = 1 / (nu - std::sqrt((nu - 1) * (nu + 1)));
        EXPECT_NEAR(std::pow(l, pgorbit(i, 6) / pgorbit(i, 2)), std::exp(1.0), 1e-9) << i;
    }
    EXPECT_EQ(pgorbitpath(0, 1), 0);
    EXPECT_EQ(pgorbitpath(0, maxpath + 1), 0);
    ASSERT_EQ(pgorbitpath(11, 201), 201);
    // pixels: x = 0 at column 500, y = 0 at row 300, 180 to a unit, +y upward
    EXPECT_NEAR(pgpathx(0), 500 + 180 * pgorbit(11, 0), 1e-9);
    EXPECT_NEAR(pgpathy(0), 300, 1e-9);
    EXPECT_NEAR(pgpathx(100), 500 + 180 * pgorbit(11, 5), 1e-6);
    EXPECT_NEAR(pgpathy(100), 300, 1e-6);
    EXPECT_LT(pgpathy(50), 300 - 1); // clockwise from the left: up first, which is up the canvas
    EXPECT_NEAR(pgpathx(200), pgpathx(0), 1e-6);
    EXPECT_TRUE(std::isnan(pgpathx(201)));
    // the typed x0 of the sixth orbit is that orbit; one on the wrong side is refused and keeps nothing
    const double x0 = pgorbit(5, 0);
    EXPECT_EQ(pgtakeorbit(orbitat(0.012, 1, x0, orbstep(0.012, 1), room[maxorbits])), orbnone);
    for (int c : {1, 2, 3, 4}) EXPECT_NEAR(pgorbit(maxorbits, c), pgorbit(5, c), 1e-10) << c;
    EXPECT_EQ(pgtakeorbit(orbitat(0.012, 1, 0.9, orbstep(0.012, 1), room[maxorbits])), orbinput);
    EXPECT_TRUE(std::isnan(pgorbit(maxorbits, 0)));
}

// A body flown from an orbit's start as the doubles hold it follows the orbit for about as many periods as
// the program says before it has strayed orbstrayed from it: measured here by its distance from the start
// after each whole period (the orbit comes back there), the crossing of orbstrayed placed between two periods
// by the distance's growth, which is geometric.
TEST(OrbitPage, PeriodsBeforeABodyStrays) {
    for (int p = 1; p <= 3; ++p) {
        startwith(0.012);
        orbit *room = static_cast<orbit *>(pgorbitroom());
        int n = 0;
        ASSERT_EQ(family(0.012, p, orbstep(0.012, p), room, 1, n), orbnone);
        ASSERT_EQ(pgtakefamily(p, 0.012, n, orbnone), 1);
        const orbit &o = room[0];
        body b;
        release(b, 0.012, o.x0, 0, 0, o.vy0);
        double was = 0, measured = NAN;
        for (int k = 1; k <= 100 && std::isnan(measured); ++k) {
            while (b.end == endnone && b.t != k * o.t) advance(b, k * o.t);
            ASSERT_EQ(b.end, endnone) << p;
            const double d = std::hypot(b.x - o.x0, b.y);
            if (d > orbstrayed) measured = k - 1 + std::log(orbstrayed / was) / std::log(d / was);
            was = d;
        }
        const double said = pgorbit(0, 7);
        // 3.72 against 3.65 periods (L1), 3.98 against 3.86 (L2), 26.5 against 24.9 (L3)
        EXPECT_NEAR(said, measured, 0.1 * measured) << "L" << p;
    }
}

// The critical constants are -2U at the points found by bisection here; the neck at L1 (and at L2) is shut
// on the pixel row through the axis for a C just above the point's and open just below; and every pixel
// of the plot is in a run exactly when U at its centre, written out here, is above -C/2, so the region's
// edge lies between two neighbouring pixel centres: within a pixel of U = -C/2.
TEST(OrbitPage, RegionOfAJacobiConstant) {
    for (double mu : {0.012, 0.1, 0.3}) {
        startwith(mu);
        ld cp[3];
        for (int p = 1; p <= 3; ++p) {
            cp[p - 1] = -2 * upot(mu, lpoint(mu, p), 0);
            EXPECT_NEAR(pgcritical(p - 1), static_cast<double>(cp[p - 1]), 1e-6) << mu << " L" << p;
        }
        const ld c4 = -2 * upot(mu, 0.5 - mu, std::sqrt(3.0L) / 2);
        EXPECT_NEAR(pgcritical(3), static_cast<double>(c4), 1e-6);
        EXPECT_TRUE(std::isnan(pgcritical(4)));
        // (the program softens U by 1e-8 under its roots: the 1e-6 above)
        // row 300 spans y from 0 to -1/180; pixel px spans x from (px - 500) / 180
        const auto column = [](ld x) { return static_cast<int>(std::floor(500 + 180 * x)); };
        for (int p = 1; p <= 2; ++p) {
            const int lp = column(lpoint(mu, p));
            const int from = column(p == 1 ? -mu : 1 - mu) + 3, to = column(p == 1 ? 1 - mu : 1.5) - 3;
            for (double dc : {1e-3, -1e-3}) {
                const int n = pgregion(static_cast<double>(cp[p - 1]) + dc);
                ASSERT_GE(n, 0);
                bool shut = false, any = false;
                for (int k = 0; k < n; ++k) {
                    if (pgregionrun(k, 0) != 300) continue;
                    shut = shut || (pgregionrun(k, 1) <= lp && pgregionrun(k, 2) >= lp);
                    any = any || (pgregionrun(k, 2) >= from && pgregionrun(k, 1) <= to);
                }
                EXPECT_EQ(shut, dc > 0) << "f " << mu << " L" << p << " dC " << dc;
                EXPECT_TRUE(dc > 0 || !any) << "f " << mu << " L" << p << ": the neck is not open";
            }
        }
        // the region's ring around the masses, then with the necks at L1 and L2 open, then at L3 too
        for (double c : {3.5, static_cast<double>(cp[1]) - 0.01, static_cast<double>((cp[2] + c4) / 2)}) {
            const int n = pgregion(c);
            ASSERT_GT(n, 0) << "f " << mu << " C " << c;
            static bool in[600][800];
            std::memset(in, 0, sizeof in);
            for (int k = 0; k < n; ++k)
                for (int px = pgregionrun(k, 1); px <= pgregionrun(k, 2); ++px)
                    in[pgregionrun(k, 0)][px] = true;
            long wrong = 0, inside = 0;
            for (int py = 0; py < 600; ++py)
                for (int px = 0; px < 800; ++px) {
                    // inside the frame lines, which stand at x, y = -1.5 and 1.5: columns 230 and 770, rows
                    // 30 and 570
                    if (px <= 230 || px >= 770 || py <= 30 || py >= 570) {
                        wrong += in[py][px];
                        continue;
                    }
                    const ld d = upot(mu, (px + 0.5L - 500) / 180, (300 - py - 0.5L) / 180) + c / 2;
                    inside += in[py][px];
                    if (std::fabs(d) > 1e-6) wrong += in[py][px] != (d > 0);
                }
            EXPECT_EQ(wrong, 0) << "f " << mu << " C " << c;
            EXPECT_GT(inside, 1000) << "f " << mu << " C " << c;
        }
        EXPECT_EQ(pgregionrun(-1, 0), -1);
        EXPECT_EQ(pgregionrun(0, 3), -1);
    }
}

// The plain integrator again with a step that shrinks near a mass (a hundredth of the time scale r^1.5 of
// the nearer one, a thousandth), for orbits that pass close to one, carrying the vertical variational
// equations z'' =
// -((1 - mu)/r1^3 + mu/r2^3) z from (1, 0) and (0, 1). s: x, y, vx, vy, za, zb, za', zb'. Runs to time t;
// rmin gets the least distance from mass m (1 or 2) at any step, y sign changes counts the crossings of the
// axis before t.
static void vrates(ld mu, const ld s[8], ld d[8]) {
    rates(mu, s, d);
    const ld dx1 = s[0] + mu, dx2 = s[0] - 1 + mu;
    const ld r1 = std::sqrt(dx1 * dx1 + s[1] * s[1]), r2 = std::sqrt(dx2 * dx2 + s[1] * s[1]);
    const ld g = (1 - mu) / (r1 * r1 * r1) + mu / (r2 * r2 * r2);
    d[4] = s[6], d[5] = s[7], d[6] = -g * s[4], d[7] = -g * s[5];
}
static void follow(ld mu, ld s[8], ld t, int m, ld &rmin, int &crossings) {
    ld now = 0;
    rmin = HUGE_VALL, crossings = 0;
    while (now < t) {
        const ld r1 = std::hypot(s[0] + mu, s[1]), r2 = std::hypot(s[0] - 1 + mu, s[1]);
        const ld r = std::min(r1, r2);
        rmin = std::min(rmin, m == 1 ? r1 : r2);
        const ld h = std::min({t - now, 2e-4L, 0.001L * r * std::sqrt(r)});
        ld k1[8], k2[8], k3[8], k4[8], w[8];
        vrates(mu, s, k1);
        for (int c = 0; c < 8; ++c) w[c] = s[c] + h / 2 * k1[c];
        vrates(mu, w, k2);
        for (int c = 0; c < 8; ++c) w[c] = s[c] + h / 2 * k2[c];
        vrates(mu, w, k3);
        for (int c = 0; c < 8; ++c) w[c] = s[c] + h * k3[c];
        vrates(mu, w, k4);
        const ld y = s[1];
        for (int c = 0; c < 8; ++c) s[c] += h / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
        now += h;
        if (now < t * (1 - 1e-9L) && y != 0 && (y > 0) != (s[1] > 0)) ++crossings;
    }
}

// Orbit o against the plain integrator: over half its period it crosses the axis nowhere before, and there
// at right angles at x1 (its second half is the first mirrored); the vertical monodromy's half trace is its
// out-of-plane index; and its closest approach to the mass it names is what the integrator sees. An orbit
// that passes within 0.01 of a mass is checked for its closest approach only: there a start a hair apart
// (1e-15) ends its half period 1e-8 apart, so neither integrator can judge the other.
static void checkorbit(double mu, const orbit &o, const char *what) {
    ld s[8] = {o.x0, 0, 0, o.vy0, 1, 0, 0, 1}, rmin;
    int crossings;
    follow(mu, s, o.t / 2, o.near, rmin, crossings);
    EXPECT_NEAR(o.rmin, static_cast<double>(rmin), 2e-3 * o.rmin) << what;
    if (o.rmin < 0.01) return;
    EXPECT_EQ(crossings, 0) << what;
    const double v = std::max(1.0, std::fabs(o.vy0));
    EXPECT_NEAR(static_cast<double>(s[0]), o.x1, 1e-8 * v) << what;
    EXPECT_NEAR(static_cast<double>(s[1]), 0, 1e-8 * v) << what;
    EXPECT_NEAR(static_cast<double>(s[2]), 0, 1e-8 * v) << what;
    // the half period's vertical matrix A = (a b; c d) gives the whole one's half trace ad + bc
    const double bz = static_cast<double>(s[4] * s[7] + s[5] * s[6]);
    EXPECT_NEAR(o.bz, bz, 1e-6 * std::max(1.0, std::fabs(bz))) << what;
}

// A whole family, to its end: count orbits in fam and the end reason.
static orbit whole[5000];
static int wholefamily(double mu, int p, int &count) {
    return family(mu, p, orbstep(mu, p), whole, 5000, count);
}

// Every family at each of the five mass fractions runs to a collision orbit: it ends where its next orbit
// would pass within rclose of a mass, its last orbit passing just outside (the plain integrator agrees),
// M2 for the L2 families and for L1 at f 0.001, M1 for L3 and for L1 from f 0.012 on (either at f 0.5). Along
// each, C, T and x1 change smoothly from one orbit to the next (no jump to another family, as the L1 family
// at f 0.3 did when stepped in x0: C from 2.3157 to 1.7454 between neighbours), and orbits along it close.
TEST(Family, EachRunsSmoothlyToACollision) {
    const struct {
        double mu;
        int ends[3]; // orbm1 or orbm2 for L1, L2, L3; orbnone for either (at f 0.5 L1's orbits pass both
                     // alike)
    } cases[] = {{0.001, {orbm2, orbm2, orbm1}},
                 {em, {orbm1, orbm2, orbm1}},
                 {0.1, {orbm1, orbm2, orbm1}},
                 {0.3, {orbm1, orbm2, orbm1}},
                 {0.5, {orbnone, orbm2, orbm1}}};
    for (const auto &q : cases)
        for (int p = 1; p <= 3; ++p) {
            char what[80];
            std::snprintf(what, sizeof what, "f %g L%d", q.mu, p);
            int n = 0;
            const int end = wholefamily(q.mu, p, n);
            EXPECT_TRUE(end == q.ends[p - 1] || (q.ends[p - 1] == orbnone && (end == orbm1 || end == orbm2)))
                << what << " ends " << end;
            ASSERT_GT(n, 50) << what;
            ASSERT_LT(n, 5000) << what;
            for (int i = 1; i < n; ++i) {
                const orbit &a = whole[i - 1], &b = whole[i];
                ASSERT_LT(std::fabs(b.c - a.c), 0.1) << what << " orbit " << i;
                ASSERT_LT(std::fabs(b.t - a.t), 0.5) << what << " orbit " << i;
                ASSERT_LT(std::fabs(b.x1 - a.x1), 0.05) << what << " orbit " << i;
            }
            const orbit &last = whole[n - 1];
            EXPECT_EQ(last.near, end == orbm1 ? 1 : 2) << what;
            EXPECT_GE(last.rmin, rclose) << what;
            EXPECT_LT(last.rmin, 1.2 * rclose) << what;
            for (int i : {n / 6, n / 3, 2 * n / 3, n - 1}) {
                char which[100];
                std::snprintf(which, sizeof which, "%s orbit %d of %d", what, i, n);
                checkorbit(q.mu, whole[i], which);
            }
        }
}

// At f 0.5 the masses are alike, and the L3 family is the L2 family mirrored in the y axis: each L3 orbit's
// start mirrored is the start of an L2 orbit with the same period and C.
TEST(Family, MirroredAtOneHalf) {
    int n = 0;
    wholefamily(0.5, 3, n);
    ASSERT_GT(n, 50);
    for (int i = 0; i < n; i += 10) {
        if (whole[i].rmin < 0.01) continue; // as in checkorbit: too near a mass to judge this closely
        orbit m;
        ASSERT_EQ(correct(0.5, -whole[i].x0, -whole[i].vy0, m), orbnone) << i;
        EXPECT_NEAR(m.vy0, -whole[i].vy0, 1e-9 * std::max(1.0, std::fabs(m.vy0))) << i;
        // as closely as an orbit whose neighbours part by a factor nu a period allows
        EXPECT_NEAR(m.t, whole[i].t, 1e-9 * m.nu) << i;
        EXPECT_NEAR(m.c, whole[i].c, 1e-9 * m.nu) << i;
        EXPECT_NEAR(m.bz, whole[i].bz, 1e-6 * m.nu * std::max(1.0, std::fabs(m.bz))) << i;
    }
}

// The in-plane index against the trace of the monodromy matrix taken by central differences of the plain
// integrator, on stable orbits (|b| < 1, where today's nu says only 1) and unstable ones of either sign.
TEST(Family, InPlaneIndexIsTheTracesHalf) {
    int shown[3] = {0, 0, 0}; // stable, unstable above 1, unstable below -1
    for (double mu : {0.1, 0.3}) {
        int n = 0;
        wholefamily(mu, 1, n);
        for (int i = 0; i < n; ++i) {
            const orbit &o = whole[i];
            const int kind = std::fabs(o.b) < 0.9 ? 0 : o.b > 1.1 ? 1 : o.b < -1.1 ? 2 : -1;
            if (kind < 0 || shown[kind] >= 2 * (mu == 0.3 ? 2 : 1) || o.rmin < 0.05) continue;
            ++shown[kind];
            const double delta = 1e-8;
            ld tr = 0;
            for (int j = 0; j < 4; ++j) {
                ld a[4] = {o.x0, 0, 0, o.vy0}, b[4] = {o.x0, 0, 0, o.vy0};
                a[j] += delta, b[j] -= delta;
                rk4(mu, a, o.t, rksteps);
                rk4(mu, b, o.t, rksteps);
                tr += (a[j] - b[j]) / (2 * delta);
            }
            const double b = static_cast<double>((tr - 2) / 2);
            EXPECT_NEAR(o.b, b, 1e-5 * std::max(1.0, std::fabs(b))) << "f " << mu << " orbit " << i;
            EXPECT_NEAR(o.nu, std::max(1.0, std::fabs(o.b)), 1e-6 * o.nu) << "f " << mu << " orbit " << i;
        }
    }
    EXPECT_GE(shown[0], 2); // the families do hold stable orbits, and unstable ones of both signs
    EXPECT_GE(shown[1], 2);
    EXPECT_GE(shown[2], 2);
}

// Where the Earth-Moon L1 and L2 families give birth to the halo families: the first orbit whose
// out-of-plane index passes +1, at C 3.1743 for L1 (published catalogues of the halo family give its
// largest C as 3.1743; sure to the digits given) and 3.1521 for L2 (as remembered from the same
// literature: less sure, so a looser bound). The plain integrator's vertical equations put the index there
// at 1.
TEST(Family, HaloFamiliesAreBornWherePublished) {
    const struct {
        int p;
        double c, tol;
    } cases[] = {{1, 3.1743, 1e-4}, {2, 3.1521, 5e-4}};
    for (const auto &q : cases) {
        int n = 0;
        wholefamily(em, q.p, n);
        orbbif b[20];
        int nb = 0;
        bifurcations(em, whole, n, b, 20, nb);
        ASSERT_GE(nb, 1) << "L" << q.p;
        EXPECT_EQ(b[0].index, 1) << "L" << q.p;
        EXPECT_EQ(b[0].value, 1) << "L" << q.p;
        EXPECT_NEAR(b[0].o.c, q.c, q.tol) << "L" << q.p;
        EXPECT_NEAR(b[0].o.bz, 1, 1e-9) << "L" << q.p;
        ld s[8] = {b[0].o.x0, 0, 0, b[0].o.vy0, 1, 0, 0, 1}, rmin;
        int crossings;
        follow(em, s, b[0].o.t, 2, rmin, crossings);
        EXPECT_NEAR(static_cast<double>((s[4] + s[7]) / 2), 1, 1e-6) << "L" << q.p;
        std::printf("L%d halo family born at x0 %.9f vy0 %.9f T %.6f C %.6f\n", q.p, b[0].o.x0, b[0].o.vy0,
                    b[0].o.t, b[0].o.c);
        // every bifurcation orbit found lies between two neighbours of the family whose index straddles it
        for (int k = 0; k < nb; ++k) {
            const double at = b[k].index == 0 ? b[k].o.b : b[k].o.bz;
            EXPECT_NEAR(at, b[k].value, 1e-6 * std::max(1.0, std::fabs(b[k].o.b))) << "L" << q.p << " " << k;
        }
    }
}

// The orbits through an x0: each orbit of a family found again through its x0, which it starts at
// exactly; the smallest, within 1e-6 of the point (and a little beyond, where steps in x0 used to fail),
// are the linear solution's, vy0 = k w a for amplitude a; an x0 that cannot be on the family is refused;
// and x0 = 0 at Earth-Moon L1 is on the family (its orbits reach past the Earth's centre before the end).
TEST(Family, OrbitsThroughX0) {
    int n = 0;
    wholefamily(em, 2, n);
    for (int i : {3, 40, n - 2}) {
        orbit o[4];
        int k = 0;
        ASSERT_EQ(orbitsat(em, 2, whole[i].x0, orbstep(em, 2), o, 4, k), orbnone) << i;
        ASSERT_EQ(k, 1) << i;
        EXPECT_EQ(o[0].x0, whole[i].x0);
        EXPECT_NEAR(o[0].vy0, whole[i].vy0, 1e-9) << i;
        EXPECT_NEAR(o[0].t, whole[i].t, 1e-8) << i;
    }
    for (int p = 1; p <= 3; ++p) {
        ld w, ls;
        linear(em, p, w, ls);
        const ld xl = lpoint(em, p), c = pulls(em, xl), kk = (w * w + 1 + 2 * c) / (2 * w);
        const double side = p == 3 ? -1 : 1, xd = static_cast<double>(xl);
        for (double a : {1e-12, 1e-9, 3e-7, 1e-6, 1.5e-5}) {
            orbit o;
            ASSERT_EQ(orbitat(em, p, xd - side * a, orbstep(em, p), o), orbnone) << "L" << p << " a " << a;
            // as near as the half period's own error (1e-16) lets the smallest amplitudes come, and the
            // motion's bend (of the order of a over the distance to a mass) lets the larger
            const double tol = 1e-5 + 100 * a + 1e-14 / a;
            EXPECT_NEAR(o.vy0 / a * side, static_cast<double>(kk * w), tol) << "L" << p << " a " << a;
        }
        const double nan = std::nan("");
        for (double x0 :
             {xd, xd + side * 1e-3, nan, HUGE_VAL, -HUGE_VAL, side * -1e308, p == 2 ? 0.5 : -2.0}) {
            orbit o;
            int k = 7;
            EXPECT_EQ(orbitsat(em, p, x0, orbstep(em, p), &o, 1, k), orbinput) << "L" << p << " x0 " << x0;
            EXPECT_EQ(k, 0);
        }
    }
    orbit o;
    ASSERT_EQ(orbitat(em, 1, 0, orbstep(em, 1), o), orbnone);
    EXPECT_EQ(o.near, 1);
    checkorbit(em, o, "L1 through x0 = 0");
    // the first steps at a tenth of a millionth of the usual one
    int k = 0;
    EXPECT_EQ(family(em, 1, 1e-7, whole, 3, k), orbnone);
    EXPECT_EQ(k, 3);
}
