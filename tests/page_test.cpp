// The page's questions: the settings it may change, the panel as text, the pixel mapping, U and the levels.
#include "app/app.h"
#include "app/page.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "test_state.h"
#include <GL/glut.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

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
            EXPECT_EQ(pgcolour(i), i < 27 ? 15 - i / 3 : 7) << i;
        }
        startwith(frac, 2);
        ASSERT_EQ(pglevels(), 3);
        const int colours[3] = {11, 14, 15};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pgcolour(i), colours[i]);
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
