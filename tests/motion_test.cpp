// The motion of a body in the rotating frame against what is known of the problem: a published periodic
// orbit, the conservation of the Jacobi constant, Routh's stability criterion for L4, the mirror symmetry of
// the equations, the zero-velocity curve and the end of a path at a mass.
#include "model/motion.h"
#include "state/plotstate.h"
#include "test_potential.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>

static long double jacobil(const body &b) {
    return -2 * upot(b.f, b.x, b.y) - ((long double)b.vx * b.vx + (long double)b.vy * b.vy);
}

// Runs the body to t1 in steps of dt (or until its path ends), calling see after each one.
template <class F> static void run(body &b, double t1, double dt, F see) {
    const int n = static_cast<int>(std::ceil(std::fabs(t1) / dt));
    for (int i = 1; i <= n && b.end == endnone; ++i) {
        const double ti = i == n ? t1 : std::copysign(i * dt, t1);
        while (b.t != ti && b.end == endnone) advance(b, ti); // more than maxtry steps take more calls
        see();
    }
}
static void run(body &b, double t1) {
    run(b, t1, std::fabs(t1), [] {});
}

static double dist(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// Arenstorf's orbit of a satellite about the Earth and the Moon, with its period, as given by Hairer,
// Norsett and Wanner (Solving Ordinary Differential Equations I).
const double amu = 0.012277471, ax = 0.994, avy = -2.00158510637908252240537862224;
const double aperiod = 17.0652165601579625588917206249;

TEST(Motion, ArenstorfOrbitClosesAfterItsPeriod) {
    f = 0.3, xa = -0.3, xb = 0.7; // the plot state is another frame's and must stay as it is
    body b;
    release(b, amu, ax, 0, 0, avy);
    double far = 0;
    run(b, aperiod, 0.01, [&] { far = std::max(far, dist(ax, 0, b.x, b.y)); });
    ASSERT_EQ(b.end, endnone);
    EXPECT_GT(far, 1.0); // it went round, not stood still
    EXPECT_EQ(b.t, aperiod);
    EXPECT_LT(dist(ax, 0, b.x, b.y), 1e-6);
    std::printf("Arenstorf's orbit closes within %.2e after %ld steps\n", dist(ax, 0, b.x, b.y), b.n);
    EXPECT_LT(dist(0, avy, b.vx, b.vy), 1e-5);
    EXPECT_EQ(f, 0.3);
    EXPECT_EQ(xa, -0.3);
    EXPECT_EQ(xb, 0.7);
}

// The constant at release is C = -2U - v^2 of the start, and it stays within 1e-10 of it (relative) along
// the Arenstorf orbit and along paths of 100 time units that meet no mass.
TEST(Motion, JacobiConstantHolds) {
    const struct {
        double f, x, y, vx, vy, t1;
    } paths[] = {
        {amu, ax, 0, 0, avy, aperiod},
        {0.001, 0.2, 0, 0, 0.9, 100},  // tight loops around M1, 0.03 from it at the closest
        {0.001, 0.6, 0, 0, 0.5, 100},  // wide loops around M1
        {0.05, -0.4, 0, 0, -0.9, 100}, // loops around M1, retrograde
        {0.1, -0.6, 0, 0, -0.5, 100},  // a rosette around M1, 0.09 from it at the closest
        {0.5, -0.8, 0, 0, -0.3, 100},  // around one of two equal masses
        {0.2, 1.3, 0, 0, -0.3, 100},   // past M2, 0.02 from it, and away
        {0.3, 1.6, 0, 0, -0.6, 100},   // outside both, and away
    };
    for (const auto &p : paths) {
        body b;
        release(b, p.f, p.x, p.y, p.vx, p.vy);
        const long double c0 =
            -2 * upot(p.f, p.x, p.y) - ((long double)p.vx * p.vx + (long double)p.vy * p.vy);
        EXPECT_NEAR(b.c0, c0, 1e-14 * std::fabs(c0));
        double worst = 0;
        run(b, p.t1, 0.01, [&] {
            worst = std::max(worst, static_cast<double>(std::fabs((jacobil(b) - c0) / c0)));
            // C is a difference of terms that grow with the distance: a rounding of each is allowed for
            const double size = std::fabs(c0) + b.x * b.x + b.y * b.y + b.vx * b.vx + b.vy * b.vy;
            EXPECT_NEAR(drift(b), jacobil(b) - c0, 1e-14 * size);
        });
        EXPECT_EQ(b.end, endnone) << "f " << p.f << " from " << p.x << ", " << p.y;
        EXPECT_LT(worst, 1e-10) << "f " << p.f << " from " << p.x << ", " << p.y;
        std::printf("drift of C over %g time units from (%g, %g) at f = %g: %.2e relative, %ld steps\n", p.t1,
                    p.x, p.y, p.f, worst, b.n);
    }
}

// L4 is linearly stable for f below (1 - sqrt(23/27))/2 = 0.0385: a body released 0.001 from it at rest
// librates close by there, and drifts away exponentially above it.
TEST(Motion, RouthCriterionAtL4) {
    const struct {
        double f;
        bool stable;
    } cases[] = {{0.010, true}, {0.030, true}, {0.050, false}};
    for (const auto &c : cases)
        for (double angle : {0.0, 1.0, 2.5, 4.0, 5.5}) {
            const double lx = 0.5 - c.f, ly = std::sqrt(3.0) / 2;
            body b;
            release(b, c.f, lx + 0.001 * std::cos(angle), ly + 0.001 * std::sin(angle), 0, 0);
            double far = 0, when = 0;
            run(b, 200, 0.01, [&] {
                if (far <= 0.5) when = b.t;
                far = std::max(far, dist(lx, ly, b.x, b.y));
            });
            if (c.stable) {
                EXPECT_EQ(b.end, endnone);
                EXPECT_LT(far, 0.05) << "f " << c.f << " angle " << angle;
            } else {
                EXPECT_GT(far, 0.5) << "f " << c.f << " angle " << angle;
                EXPECT_LT(when, 200);
            }
        }
}

// The equations keep their form under t -> -t, y -> -y; so from a start on the x axis moving along y, the
// path backward in time is the mirror image of the path forward.
TEST(Motion, PathBackwardIsMirrorOfPathForward) {
    const struct {
        double f, x, vy;
    } starts[] = {{amu, ax, avy}, {0.1, -0.6, -0.5}, {0.5, 0.2, -0.3}, {0.03, 1.3, 0.05}, {0.001, 0.6, 0.5}};
    for (const auto &s : starts)
        for (double t : {0.5, 3.0, 8.0}) {
            body fw, bw;
            release(fw, s.f, s.x, 0, 0, s.vy);
            release(bw, s.f, s.x, 0, 0, s.vy);
            run(fw, t);
            run(bw, -t);
            ASSERT_EQ(fw.end, endnone);
            ASSERT_EQ(bw.end, endnone);
            EXPECT_EQ(bw.t, -t);
            EXPECT_GT(dist(fw.x, fw.y, bw.x, bw.y), 1e-3); // the two halves really differ
            EXPECT_NEAR(fw.x, bw.x, 1e-8) << "f " << s.f << " x " << s.x << " t " << t;
            EXPECT_NEAR(fw.y, -bw.y, 1e-8) << "f " << s.f << " x " << s.x << " t " << t;
            EXPECT_NEAR(fw.vx, -bw.vx, 1e-7) << "f " << s.f << " x " << s.x << " t " << t;
            EXPECT_NEAR(fw.vy, bw.vy, 1e-7) << "f " << s.f << " x " << s.x << " t " << t;
        }
}

// Released at rest, a body has C = -2U of its start, and its own zero-velocity curve U = -C/2 bounds it:
// nowhere along its path is U above its start's.
TEST(Motion, BodyAtRestStaysInsideItsZeroVelocityCurve) {
    const struct {
        double f, x, y;
    } starts[] = {{0.1, 0.3, 0.5}, {0.1, -0.5, 0.6}, {0.5, 0.0, 0.3}, {0.001, 0.9, 0.4}, {0.3, 1.2, 0.1}};
    for (const auto &s : starts) {
        body b;
        release(b, s.f, s.x, s.y, 0, 0);
        const long double u0 = upot(s.f, s.x, s.y);
        EXPECT_NEAR(-b.c0 / 2, u0, 1e-14);
        long double highest = -1e9;
        run(b, 50, 0.001, [&] { highest = std::max(highest, upot(s.f, b.x, b.y)); });
        EXPECT_LE(highest, u0 + 1e-9) << "f " << s.f << " from " << s.x << ", " << s.y;
        EXPECT_GT(highest, u0 - 1e-3); // it came back near its curve (it turns there)
    }
}

// A release a hair from a mass ends within a few calls with the reason, and nothing in it goes non-finite.
TEST(Motion, CloseApproachEndsThePath) {
    for (double mu : {0.001, 0.1, 0.5})
        for (int m : {endm1, endm2})
            for (double off : {0.0, 1e-12, 1e-6, 9e-4, 2e-3, 5e-3}) {
                const double mx = m == endm1 ? -mu : 1 - mu;
                body b;
                release(b, mu, mx + off * 0.6, off * 0.8, 0, 0);
                for (int call = 0; call < 20 && b.end == endnone; ++call) advance(b, 10);
                EXPECT_EQ(b.end, m) << "f " << mu << " offset " << off;
                EXPECT_LT(b.t, 1);
                EXPECT_LT(dist(mx, 0, b.x, b.y), std::max(off, rclose));
                for (double v : {b.t, b.x, b.y, b.vx, b.vy, b.h}) EXPECT_TRUE(std::isfinite(v));
                const double t = b.t;
                advance(b, 20); // an ended path stays where it ended
                EXPECT_EQ(b.t, t);
            }
}

// A body thrown out fast ends rfar out, its C still a number.
TEST(Motion, PathEndsFarOut) {
    for (double v : {1e3, 1e5, 6e5}) {
        body b;
        release(b, 0.1, 0.5, 0.5, v, -v / 2);
        for (int call = 0; call < 100 && b.end == endnone; ++call) advance(b, 1e9);
        EXPECT_EQ(b.end, endfar) << v;
        EXPECT_GE(std::hypot(b.x, b.y), rfar);
        EXPECT_LT(std::hypot(b.x, b.y), 2 * rfar);
        EXPECT_TRUE(std::isfinite(jacobi(b))) << v;
        // out there C is the small difference of two terms of 1e12: its rounding is theirs
        const double size = b.x * b.x + b.y * b.y + b.vx * b.vx + b.vy * b.vy;
        EXPECT_LT(std::fabs(drift(b)), 1e-12 * size) << v;
    }
}

TEST(Motion, ReleaseRefusesWhatIsNoFrame) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double bad[][5] = {{0, 0.5, 0, 0, 0},      {-0.1, 0.5, 0, 0, 0},    {0.5000001, 0.5, 0, 0, 0},
                             {nan, 0.5, 0, 0, 0},    {0.1, nan, 0, 0, 0},     {0.1, 0.5, inf, 0, 0},
                             {0.1, 0.5, 0, -inf, 0}, {0.1, 0.5, 0, 0, nan},   {0.1, 2e6, 0, 0, 0},
                             {0.1, 0.5, -1e6, 0, 0}, {0.1, 0.5, 0, 8e5, 8e5}, {0.1, 0.5, 0, 0, 1e300}};
    for (const auto &r : bad) {
        body b;
        release(b, r[0], r[1], r[2], r[3], r[4]);
        EXPECT_EQ(b.end, endinput) << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << " " << r[4];
        advance(b, 1);
        EXPECT_EQ(b.t, 0);
    }
    body b;
    release(b, 0.5, 0.1, 0.2, 0, 0);
    EXPECT_EQ(b.end, endnone);
    advance(b, nan);
    EXPECT_EQ(b.t, 0);
    EXPECT_EQ(b.end, endnone);
}
