// The page's questions: the settings it may change, the panel as text, the pixel mapping, U, the levels and
// the moving bodies.
#include "app/app.h"
#include "app/page.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "model/motion.h"
#include "raster/raster.h"
#include "test_potential.h"
#include "test_state.h"
#include <GL/glut.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

static double bykeys(int key, int presses) {
    startstate();
    for (int i = 0; i < presses; ++i) specialkey(key, 0, 0);
    return f;
}

TEST(Page, TypedFractionIsTheDoubleTheKeysReach) {
    const struct {
        double typed;
        int key, presses;
    } rows[] = {{0.012, GLUT_KEY_LEFT, 88},    {0.0125, GLUT_KEY_LEFT, 87}, {0.0124999, GLUT_KEY_LEFT, 88},
                {0.001, GLUT_KEY_LEFT, 99},    {0.0005, GLUT_KEY_LEFT, 99}, {0.5, GLUT_KEY_RIGHT, 400},
                {0.5004, GLUT_KEY_RIGHT, 400}, {0.109, GLUT_KEY_RIGHT, 9},  {0.1, GLUT_KEY_RIGHT, 0}};
    for (auto r : rows) {
        const double want = bykeys(r.key, r.presses);
        startwith(0.3);
        rec::reset();
        EXPECT_EQ(pgsetf(r.typed), 1) << r.typed;
        EXPECT_EQ(f, want) << r.typed;
        EXPECT_EQ(rec::ops(), "R") << r.typed;
    }
}

TEST(Page, RefusedSettingsChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (double v : {0.6, -1.0, 0.0, 0.0004, 0.5006, nan, inf, -inf, 1e300}) {
        startwith(0.25, 2, 0);
        rec::reset();
        EXPECT_EQ(pgsetf(v), 0) << v;
        EXPECT_EQ(f, 0.25) << v;
        EXPECT_EQ(rec::ops(), "") << v;
    }
    for (int v : {0, 3, -1}) {
        startwith(0.25, 2, 0);
        EXPECT_EQ(pgsetview(v), 0);
        EXPECT_EQ(pgsetlabels(v == 0 ? 2 : v), 0);
        EXPECT_EQ(cont, 2);
        EXPECT_EQ(label, 0);
    }
    startstate();
    EXPECT_EQ(pgsetview(2) + pgsetlabels(0), 2);
    EXPECT_EQ(pgview() * 10 + pglabels(), 20);
}

TEST(Page, PanelAsText) {
    const struct {
        double frac;
        const char *f, *rows[6];
    } states[] = {
        {0.1,
         "0.100",
         {"M1: -0.100  0.000", "M2:  0.900  0.000", "L1:  0.609  0.000", "L2:  1.260  0.000",
          "L3: -1.042  0.000", "L4:  0.400  0.866"}},
        {0.001,
         "0.001",
         {"M1: -0.001  0.000", "M2:  0.999  0.000", "L1:  0.931  0.000", "L2:  1.070  0.000",
          "L3: -1.000  0.000", "L4:  0.499  0.866"}},
    };
    for (auto &s : states) {
        startwith(s.frac);
        EXPECT_STREQ(pgftext(), s.f);
        for (int i = 0; i < panelrows; ++i) EXPECT_STREQ(pgrow(i), s.rows[i]) << s.f;
        EXPECT_STREQ(pgrow(6), "");
    }
}

TEST(Page, PixelsToTheWorldAndThePlotFrame) {
    startstate();
    const double px[][4] = {{500, 300, 0, 0}, {680, 120, 1, 1}, {230, 570, -1.5, -1.5}, {770, 30, 1.5, 1.5}};
    for (auto &p : px) {
        EXPECT_DOUBLE_EQ(pgworldx(p[0]), p[2]);
        EXPECT_DOUBLE_EQ(pgworldy(p[1]), p[3]);
    }
    const struct {
        double x, y;
        int in;
    } at[] = {{231, 31, 1}, {500, 300, 1}, {769.5, 569.5, 1}, {230, 300, 0},   {770, 300, 0},
              {500, 30, 0}, {500, 570, 0}, {100, 100, 0},     {229.9, 300, 0}, {800, 600, 0}};
    for (auto &a : at) EXPECT_EQ(pginplot(a.x, a.y), a.in) << a.x << "," << a.y;
    // the frame's lines at x, y = -1.5 and 1.5: 270 pixels either side of column 500 and row 300
    const int edges[] = {230, 30, 770, 570, 0, 0};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(pgframe(c == 5 ? -1 : c), edges[c]) << c;
}

// At L4 both distances are 1, so U = -3/2 + f(1 - f)/2; the softening moves it by about eps/2.
TEST(Page, PotentialAtL4) {
    for (double frac : {0.1, 0.5, 0.012}) {
        startwith(frac);
        const double u = -1.5 + frac * (1 - frac) / 2;
        EXPECT_NEAR(pgpot(0.5 - frac, std::sqrt(3.0) / 2), u, 1e-8) << frac;
    }
}

TEST(Page, LevelTableOfEachView) {
    for (double frac : {0.1, 0.5}) {
        startwith(frac, 1);
        const double top = -1.5 + frac * (1 - frac) / 2;
        ASSERT_EQ(pglevels(), 30);
        for (int i = 0; i < 30; ++i) {
            EXPECT_NEAR(pglevel(i), top - 0.0125 - 0.025 * i, 1e-8) << i;
            EXPECT_EQ(pgpalette(i), i < 27 ? 15 - i / 3 : 7) << i;
        }
        startwith(frac, 2);
        ASSERT_EQ(pglevels(), 3);
        const int colours[3] = {11, 14, 15};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pgpalette(i), colours[i]);
        EXPECT_LT(pglevel(0), pglevel(1) + (frac == 0.5 ? 1e-12 : 0));
    }
    EXPECT_EQ(pgrgb(0, 0), 1.0f);
    EXPECT_EQ(pgrgb(0, 1), 0.2f);
    EXPECT_EQ(pgrgb(99, 1), 1.0f); // outside the palette: green
    EXPECT_EQ(pgrgb(11, 2), 1.0f);
}

// The critical levels rise from L1 to L3 and all lie below U at L4, and each sits a hair below U at its own
// point: a body at rest at Lj reaches the higher levels only, and one at L4 or L5 none of them.
TEST(Page, ReachableAtTheCriticalLevels) {
    for (double frac : {0.1, 0.3, 0.001}) {
        startwith(frac, 2);
        ASSERT_EQ(pglevels(), 3);
        const double at[3] = {xl1, xl2, xl3};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(pgreach(at[j], 0, i), i > j ? 1 : 0) << frac << " L" << j + 1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pgreach(0.5 - frac, std::sqrt(3.0) / 2, i), 0) << frac;
            EXPECT_EQ(pgreach(0.5 - frac, -std::sqrt(3.0) / 2, i), 0) << frac;
            EXPECT_EQ(pgreach(-frac + 0.05, 0, i), 1) << frac; // deep in the well of M1
            EXPECT_EQ(pgreach(-1.49, 1.49, i), 1) << frac;     // in a corner, where the centrifugal term wins
        }
        for (int i : {-1, 3, 30}) EXPECT_EQ(pgreach(0, 0, i), -1) << i;
    }
    // at the level itself counts as reachable: without the hair, L1's level is U at L1 exactly
    startwith(0.1, 2);
    eps = 0;
    pglevels();
    EXPECT_EQ(pgreach(xl1, 0, 0), 1);
    // in the normal view the levels are the table's 30: the first lies 0.0125 below L4
    startwith(0.1, 1);
    pglevels(); // as a frame leaves the table
    EXPECT_EQ(pgreach(0.4, std::sqrt(3.0) / 2, 0), 0);
    EXPECT_EQ(pgreach(0.4, std::sqrt(3.0) / 2 - 0.3, 0), 1);
}

// C = -2U: at L4 twice 3/2 - f(1 - f)/2, the Jacobi constant a body at rest there has.
TEST(Page, JacobiConstantAtL4) {
    for (double frac : {0.1, 0.5}) {
        startwith(frac);
        EXPECT_NEAR(pgjacobi(pgpot(0.5 - frac, std::sqrt(3.0) / 2)), 3 - frac * (1 - frac), 1e-8) << frac;
    }
    EXPECT_EQ(pgjacobi(-1.455), 2.91);
    EXPECT_EQ(pgjacobi(0), 0);
}

// Where canvas pixel coordinates lie in the world at the start view: 180 pixels a unit, x = 0 at column 500,
// y = 0 at row 300, up being +y.
static double wx(double px) { return (px - 500) / 180; }
static double wy(double py) { return (300 - py) / 180; }

// Bodies released through the page at canvas pixels, with drags, some later than others, move as bodies
// released straight into the motion at the world points and velocities the pixels stand for; their pixels
// are the program's mapping of those world points, and their C at release is -2U - v^2 of the start.
TEST(Bodies, MoveAsTheMotionMovesThemWhereThePixelsSay) {
    const struct {
        double f, px, py, dpx, dpy, born; // born: the bodies' clock at the release
    } rel[] = {{0.1, 600.25, 200.5, 0, 0, 0},
               {0.1, 420.75, 380.125, 45, -30, 0},
               {0.1, 700, 120, -20, 90, 1.25},
               {0.1, 300.5, 299.5, 0, 60, 2.5},
               {0.012, 678.92, 300, 0, 360.285, 0}}; // Arenstorf's start, about
    for (int r = 0; r < 2; ++r) {
        startwith(r == 0 ? 0.1 : 0.012);
        pgclear();
        std::vector<body> want;
        std::vector<double> born;
        double clock = 0;
        for (const auto &q : rel) {
            if (q.f != f) continue;
            while (clock < q.born) { // the clock runs on in frames of 0.05 before the next release
                clock = std::min(q.born, clock + 0.05);
                pgadvance(clock);
                for (size_t i = 0; i < want.size(); ++i) advance(want[i], clock - born[i]);
            }
            ASSERT_EQ(pgrelease(q.px, q.py, q.dpx, q.dpy), static_cast<int>(want.size()));
            want.emplace_back();
            release(want.back(), q.f, wx(q.px), wy(q.py), q.dpx / 180, -q.dpy / 180);
            born.push_back(q.born);
            const long double v2 = (q.dpx * q.dpx + q.dpy * q.dpy) / (180.0L * 180.0L);
            const long double c0 = -2 * upot(q.f, wx(q.px), wy(q.py)) - v2;
            const int i = pgbodies() - 1;
            EXPECT_NEAR(pgbodyjacobi(i), static_cast<double>(c0), 1e-12);
            EXPECT_NEAR(pgbodyx(i), q.px, 1e-9);
            EXPECT_NEAR(pgbodyy(i), q.py, 1e-9);
            EXPECT_EQ(pgbodyt(i), 0.0);
            EXPECT_EQ(pgbodydrift(i), 0.0);
        }
        ASSERT_EQ(pgbodies(), static_cast<int>(want.size()));
        for (int frame = 0; frame < 120; ++frame) {
            clock += 0.05;
            pgadvance(clock);
            for (size_t k = 0; k < want.size(); ++k) {
                const int i = static_cast<int>(k);
                advance(want[k], clock - born[k]);
                // 3 units out the body has left the picture and moves no more
                if (want[k].end == endnone && std::hypot(want[k].x, want[k].y) >= 3) want[k].end = endfar;
                int px, py;
                chg(want[k].x, want[k].y, px, py);
                EXPECT_EQ(static_cast<int>(pgbodyx(i)), px) << "body " << i << " frame " << frame;
                EXPECT_EQ(static_cast<int>(pgbodyy(i)), py) << "body " << i << " frame " << frame;
                EXPECT_NEAR(pgbodyx(i), want[k].x * 180 + 500, 1e-9);
                EXPECT_NEAR(pgbodyy(i), 300 - want[k].y * 180, 1e-9);
                EXPECT_EQ(pgbodyt(i), want[k].end == endnone ? clock - born[k] : want[k].t);
                EXPECT_EQ(pgbodyend(i), want[k].end);
                EXPECT_EQ(pgbodysteps(i), want[k].n);
                EXPECT_LT(std::fabs(pgbodydrift(i)), 1e-10 * std::fabs(pgbodyjacobi(i)));
            }
        }
        // each went somewhere: no body stood still in a pixel
        for (int i = 0; i < pgbodies(); ++i)
            EXPECT_GT(std::hypot(pgbodyx(i) - rel[i].px, pgbodyy(i) - rel[i].py), 5) << "body " << i;
    }
}

// A release typed in world units starts where it was typed, with its C at release -2U - v^2 of the start
// worked out again; a point outside the plot frame is refused.
TEST(Bodies, ReleaseAtWorldPoints) {
    startstate();
    const double at[][4] = {{0.5, 0.5, 0, 0}, {-0.35, 1.1, 0.2, -0.45}, {1.25, -0.2, -0.6, 0}};
    for (const auto &q : at) {
        pgclear();
        ASSERT_EQ(pgreleaseat(q[0], q[1], q[2], q[3]), 0) << q[0] << "," << q[1];
        const long double c0 = -2 * upot(0.1L, q[0], q[1]) - (q[2] * q[2] + q[3] * q[3]);
        EXPECT_NEAR(pgbodyjacobi(0), static_cast<double>(c0), 1e-12) << q[0] << "," << q[1];
        EXPECT_NEAR(pgbodyx(0), 500 + 180 * q[0], 1e-9);
        EXPECT_NEAR(pgbodyy(0), 300 - 180 * q[1], 1e-9);
    }
    // the typed numbers themselves, to the last bit: C at release is -2U - v^2 of the U the readout gives for
    // the typed point (through pixels and back, x * 180 + 500 - 500) / 180 moves the last bit of most x)
    const double typed[][4] = {{0.1, 0.2, 0, 0},
                               {0.3, -0.7, 0, 0},
                               {-0.123456789, 0.987654321, 0.25, -0.5},
                               {1.2345678901234567, 0.01, 0, 0.3}};
    for (const auto &q : typed) {
        pgclear();
        ASSERT_EQ(pgreleaseat(q[0], q[1], q[2], q[3]), 0) << q[0] << "," << q[1];
        EXPECT_EQ(pgbodyjacobi(0), pgjacobi(pgpot(q[0], q[1])) - (q[2] * q[2] + q[3] * q[3])) << q[0];
        EXPECT_EQ(pgbodyx(0), pixcol(q[0]));
        EXPECT_EQ(pgbodyy(0), pixrow(q[1]));
    }
    pgclear();
    for (const auto &q : {std::array<double, 2>{1.6, 0}, {0, -1.6}, {-1.51, 0.5}})
        EXPECT_EQ(pgreleaseat(q[0], q[1], 0, 0), -1) << q[0] << "," << q[1];
    EXPECT_EQ(pgbodies(), 0);
}

// Room for maxbodies bodies; a release outside the plot frame, or not a number, is refused and takes no room;
// a clear empties the room and sets the clock back, and what is no body reads as nothing.
TEST(Bodies, RefusalsCapacityAndClear) {
    startstate();
    pgclear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double refused[][4] = {{230, 300, 0, 0}, {500, 570, 0, 0}, {100, 100, 0, 0},
                                 {nan, 300, 0, 0}, {500, nan, 0, 0}, {500, 300, nan, 0}};
    for (const auto &q : refused) EXPECT_EQ(pgrelease(q[0], q[1], q[2], q[3]), -1) << q[0] << "," << q[1];
    EXPECT_EQ(pgbodies(), 0);
    for (int i = 0; i < maxbodies; ++i) EXPECT_EQ(pgrelease(300 + 50 * i, 200, 0, 0), i);
    EXPECT_EQ(pgrelease(450, 450, 0, 0), -1);
    EXPECT_EQ(pgbodies(), maxbodies);
    pgadvance(3);
    for (int i = 0; i < maxbodies; ++i) EXPECT_EQ(pgbodyt(i), 3.0);
    pgclear();
    EXPECT_EQ(pgbodies(), 0);
    for (int i : {-1, 0, maxbodies, 99}) {
        EXPECT_EQ(pgbodyx(i) + pgbodyy(i) + pgbodyt(i) + pgbodyjacobi(i) + pgbodydrift(i) + pgbodysteps(i),
                  0.0);
        EXPECT_EQ(pgbodyend(i), endinput);
        EXPECT_EQ(pgcurve(i), 0);
    }
    // the clock starts again from 0: a body released now is at t = 0.5 when the clock is
    EXPECT_EQ(pgrelease(450, 450, 0, 0), 0);
    pgadvance(0.5);
    EXPECT_EQ(pgbodyt(0), 0.5);
    pgclear();
}

// A release on a mass (its pixel at f = 0.1: M1 at column 482, M2 at 662) or within 0.001 of one (a fifth of
// a pixel) is taken and has ended there at once, with the mass's reason and no Jacobi constant, drift or
// curve; the clock moves it no more, and the readout has no U there either. A quarter of a pixel off, the
// body moves and its C is the readout's C at that point, -2U of the unsoftened potential.
TEST(Bodies, ReleaseOnAMassHasEnded) {
    const struct {
        double px, py;
        int end;
        const char *state;
    } at[] = {{482, 300, endm1, "ended at M1"},     {662, 300, endm2, "ended at M2"},
              {482.1, 300.1, endm1, "ended at M1"}, {661.875, 300, endm2, "ended at M2"},
              {482.25, 300, endnone, "moving"},     {662, 299.75, endnone, "moving"},
              {481, 300, endnone, "moving"},        {662, 301, endnone, "moving"}};
    for (const auto &a : at) {
        startstate();
        pgclear();
        ASSERT_EQ(pgrelease(a.px, a.py, 0, 0), 0);
        const double x = wx(a.px), y = wy(a.py);
        EXPECT_EQ(pgbodyend(0), a.end) << a.px;
        EXPECT_STREQ(pgbodystate(0), a.state);
        EXPECT_EQ(pgbodymoving(0), a.end == endnone ? 1 : 0);
        if (a.end != endnone) {
            EXPECT_TRUE(std::isnan(pgbodyjacobi(0)) && std::isnan(pgbodydrift(0))) << a.px;
            EXPECT_TRUE(std::isnan(pgpot(x, y))) << a.px;
            EXPECT_EQ(pgcurve(0), 0);
            pgadvance(1);
            EXPECT_EQ(pgbodyt(0), 0.0);
            EXPECT_EQ(pgbodyx(0), a.px);
            continue;
        }
        const double c = static_cast<double>(-2 * upot(f, x, y));
        EXPECT_NEAR(pgbodyjacobi(0), c, 1e-13 * c) << a.px;
        EXPECT_EQ(pgjacobi(pgpot(x, y)), pgbodyjacobi(0)) << a.px;
        EXPECT_EQ(pgbodydrift(0), 0.0);
    }
    pgclear();
}

// A body 3 units from the origin has left the picture: its path ends there, in the first frame that finds it
// that far, and its place is the next release's while the other places stay taken.
TEST(Bodies, ABodyFarOutFreesItsPlace) {
    startstate();
    pgclear();
    // three at rest near L4 and L5, where they drift slowly, and one thrown outwards from beyond L2 at 5
    // units per time unit
    const double rel[][4] = {{572, 156, 0, 0}, {572, 444, 0, 0}, {765, 300, 900, 0}, {540, 140, 0, 0}};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(pgrelease(rel[i][0], rel[i][1], rel[i][2], rel[i][3]), i);
    EXPECT_EQ(pgrelease(500, 100, 0, 0), -1);
    double clock = 0, r = 0;
    while (pgbodyend(2) == endnone && clock < 10) {
        const double before = r;
        clock += 0.05;
        pgadvance(clock);
        r = std::hypot(wx(pgbodyx(2)), wy(pgbodyy(2)));
        EXPECT_LT(before, 3);
    }
    EXPECT_EQ(pgbodyend(2), endfar);
    EXPECT_STREQ(pgbodystate(2), "left the picture");
    EXPECT_EQ(pgbodymoving(2), 0);
    EXPECT_GE(r, 3);
    for (int i : {0, 1, 3}) EXPECT_EQ(pgbodyend(i), endnone) << i;
    EXPECT_EQ(pgrelease(500, 100, 0, 0), 2);
    EXPECT_EQ(pgbodies(), 4);
    EXPECT_EQ(pgbodyend(2), endnone);
    EXPECT_EQ(pgbodyx(2), 500);
    pgadvance(clock + 0.5);
    EXPECT_EQ(pgbodyt(2), 0.5);
    EXPECT_EQ(pgbodyt(0), clock + 0.5);
    EXPECT_EQ(pgrelease(520, 100, 0, 0), -1);
    pgclear();
}

// Whether the level u0 crosses the square of pixels within one pixel of pixel (px, py), either way: a grid of
// points over it has some at or below u0 and some at or above.
static bool crossesnear(int px, int py, long double u0) {
    bool below = false, above = false;
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 12; ++j) {
            const long double u = upot(f, (px - 1 + i / 4.0L - 500) / 180, (300 - (py - 1 + j / 4.0L)) / 180);
            below |= u <= u0, above |= u >= u0;
        }
    return below && above;
}

// A body's zero-velocity curve lies on U = -C/2 of that body: every end of every segment within a pixel of
// where U is the start's U plus half its speed squared, and the curve passes the start when it is at rest.
// A body of another f has no curve in this plot.
TEST(Bodies, ZeroVelocityCurveOnItsLevel) {
    const struct {
        double f, px, py, dpx, dpy;
    } rel[] = {{0.1, 554, 210, 0, 0},  {0.1, 392, 192, 0, 0},   {0.5, 500, 246, 0, 0},
               {0.02, 662, 282, 0, 0}, {0.3, 716, 282, 0, 0},   {0.1, 572, 145.5, 0, 0},
               {0.1, 450, 250, 40, 0}, {0.1, 380, 420, -30, 50}};
    for (const auto &q : rel) {
        startwith(q.f);
        pgclear();
        ASSERT_EQ(pgrelease(q.px, q.py, q.dpx, q.dpy), 0);
        const long double v2 = (q.dpx * q.dpx + q.dpy * q.dpy) / (180.0L * 180.0L);
        const long double u0 = upot(q.f, wx(q.px), wy(q.py)) + v2 / 2;
        const int n = pgcurve(0);
        EXPECT_GT(n, 10) << q.px << "," << q.py;
        bool passes = false;
        for (int k = 0; k < n; ++k)
            for (int e = 0; e < 4; e += 2) {
                const int px = pgcurveseg(k, e), py = pgcurveseg(k, e + 1);
                EXPECT_TRUE(crossesnear(px, py, u0)) << "segment " << k << " end " << px << "," << py;
                passes |= std::hypot(px + 0.5 - q.px, py + 0.5 - q.py) < 2;
            }
        EXPECT_TRUE(passes || v2 > 0) << q.px << "," << q.py;
        EXPECT_EQ(pgcurveseg(n, 0) + pgcurveseg(-1, 0) + pgcurveseg(0, 4) + pgcurveseg(0, -1), 0);
        pgsetf(q.f == 0.1 ? 0.2 : 0.1);
        EXPECT_EQ(pgcurve(0), 0);
        EXPECT_EQ(pgcurveseg(0, 0), 0);
    }
    pgclear();
}
