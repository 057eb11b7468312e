// The closer view: its contours on the potential's level sets, found pixel by pixel with the test's own
// potential and its own view mapping; the whole picture unchanged; markers, ticks and the page's mapping.
#include "app/app.h"
#include "app/page.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "model/model.h"
#include "plot/plot.h"
#include "raster/raster.h"
#include "test_potential.h"
#include "test_state.h"
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

// A closer view as the test sees it: the world point (cx, cy) on pixel (500, 300), 180 z pixels a unit.
struct View {
    double z, cx, cy;
    long double x(long double px) const { return (px - 500) / (180.0L * z) + cx; }
    long double y(long double py) const { return (300 - py) / (180.0L * z) + cy; }
    int col(double wx) const { return static_cast<int>((wx - cx) * (180 * z) + 500); }
    int row(double wy) const { return static_cast<int>(300 - (wy - cy) * (180 * z)); }
};

// Whether U crosses u0 within two pixels of pixel (px, py): some point of a half-pixel lattice around its
// centre lies at or below u0 and some at or above.
bool crossesnear(const View &v, int px, int py, long double u0) {
    bool below = false, above = false;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            const long double u = upot(f, v.x(px + 0.5L + i * 0.5L), v.y(py + 0.5L + j * 0.5L));
            below |= u <= u0, above |= u >= u0;
        }
    return below && above;
}

// The points the tracer drew while palette colour 15 was in force.
std::vector<std::pair<int, int>> marked() {
    const std::array<float, 3> white = palettecolour(15);
    std::vector<std::pair<int, int>> out;
    bool on = false;
    for (const rec::Call &c : rec::calls) {
        if (c.op == gl::Color)
            on = static_cast<float>(c.v[0]) == white[0] && static_cast<float>(c.v[1]) == white[1] &&
                 static_cast<float>(c.v[2]) == white[2];
        if (c.op == gl::Vertex && on) out.emplace_back(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
    }
    return out;
}

// The views of the checks: magnifications 8 and 200 on M2 (on the axis, so mirrored) and on L4 (off it, so
// sampled whole), at f 0.1 and at the Earth-Moon 0.012.
struct Case {
    double frac, z;
    bool onl4;
};
const Case cases[] = {{0.1, 8, false},   {0.1, 200, false},   {0.1, 8, true},   {0.1, 200, true},
                      {0.012, 8, false}, {0.012, 200, false}, {0.012, 8, true}, {0.012, 200, true}};

View viewof(const Case &c) {
    const double l4x = 0.5 - c.frac, l4y = std::sqrt(3.0) / 2; // the equilateral point, in closed form
    return c.onl4 ? View{c.z, l4x, l4y} : View{c.z, 1 - c.frac, 0};
}

} // namespace

// Every level of the table in force, one at a time marked white and the rest red: each white point lies where
// the test's U crosses that level, and every place along a row where U crosses it between neighbouring pixel
// centres has a white point near it. Tables: the program's normal one and three levels through points of the
// view (three levels take the tracer's other walk).
TEST(View, ContoursAreTheLevelSetsOfTheView) {
    for (const Case &c : cases) {
        const View v = viewof(c);
        startwith(c.frac, 1);
        ASSERT_EQ(setzoom(v.z, v.cx, v.cy), 1);
        model_update();
        // U at the pixel centres of every third row of the frame's inside
        std::vector<std::vector<long double>> u;
        for (int py = 31; py < 570; py += 3) {
            u.emplace_back();
            for (int px = 231; px < 770; ++px) u.back().push_back(upot(f, v.x(px + 0.5L), v.y(py + 0.5L)));
        }
        for (int table = 0; table < 2; ++table) {
            setlevel();
            if (table == 1) {
                level = 3;
                for (int k = 0; k < 3; ++k)
                    fl[k] = static_cast<double>(upot(f, v.x(500.5L + 40 * (k + 1)), v.y(300.5L + 25 * k)));
            }
            const int levels = level;
            double keep[maxlev];
            std::copy(fl, fl + levels, keep);
            for (int h = 0; h < levels; ++h) {
                for (int k = 0; k < levels; ++k) cl[k] = k == h ? 15 : 0;
                rec::reset();
                drwcont();
                const auto pts = marked();
                const long double u0 = keep[h];
                if (table == 1) {
                    ASSERT_GT(pts.size(), 20u) << "f " << c.frac << " z " << c.z << " level " << h;
                }
                std::vector<std::vector<char>> hit(600, std::vector<char>(800, 0));
                for (auto p : pts) {
                    ASSERT_TRUE(p.first >= 229 && p.first <= 771 && p.second >= 29 && p.second <= 571)
                        << p.first << ", " << p.second;
                    ASSERT_TRUE(crossesnear(v, p.first, p.second, u0))
                        << "f " << c.frac << " z " << c.z << " L4 " << c.onl4 << " level " << h << " at "
                        << p.first << ", " << p.second;
                    hit[p.second][p.first] = 1;
                }
                for (size_t r = 0; r < u.size(); ++r)
                    for (size_t i = 0; i + 1 < u[r].size(); ++i) {
                        if ((u[r][i] < u0) == (u[r][i + 1] < u0)) continue;
                        const int px = 231 + static_cast<int>(i), py = 31 + 3 * static_cast<int>(r);
                        bool near = false;
                        for (int a = -2; a <= 3 && !near; ++a)
                            for (int b = -2; b <= 2 && !near; ++b) near = hit[py + b][px + a] != 0;
                        ASSERT_TRUE(near)
                            << "f " << c.frac << " z " << c.z << " L4 " << c.onl4 << " level " << h
                            << " crosses between " << px << " and " << px + 1 << " on row " << py;
                    }
            }
        }
    }
}

// Magnification 1 is the picture with no view at all, call for call, after any closer view.
TEST(View, WholePictureAfterACloserOneIsUnchanged) {
    for (int mode : {1, 2}) {
        startwith(0.1, mode);
        model_update();
        rec::reset();
        contour();
        const std::vector<rec::Call> before = rec::calls;
        ASSERT_EQ(setzoom(8, 0.4, std::sqrt(3.0) / 2), 1);
        rec::reset();
        contour();
        ASSERT_EQ(setzoom(1, 0, 0), 1);
        rec::reset();
        contour();
        ASSERT_EQ(rec::calls.size(), before.size()) << mode;
        for (size_t k = 0; k < before.size(); ++k) {
            ASSERT_EQ(rec::calls[k].op, before[k].op) << k;
            for (int n = 0; n < 6; ++n) ASSERT_EQ(rec::calls[k].v[n], before[k].v[n]) << k;
        }
    }
}

// The view is taken whole or not at all.
TEST(View, SetOnlyWithinItsBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const struct {
        double z, x, y;
        int taken;
    } rows[] = {{1, 0, 0, 1},
                {maxzoom, 1.5, -1.5, 1},
                {8, -1.5, 1.5, 1},
                {0.999, 0, 0, 0},
                {maxzoom * 1.01, 0, 0, 0},
                {nan, 0, 0, 0},
                {inf, 0, 0, 0},
                {8, nan, 0, 0},
                {8, 0, nan, 0},
                {8, 1.51, 0, 0},
                {8, 0, -1.51, 0},
                {-8, 0, 0, 0}};
    for (auto r : rows) {
        startstate();
        ASSERT_EQ(setzoom(3, 0.25, 0.5), 1);
        EXPECT_EQ(pgsetzoom(r.z, r.x, r.y), r.taken) << r.z << " " << r.x << " " << r.y;
        EXPECT_EQ(pgzoom(), r.taken ? r.z : 3);
        EXPECT_EQ(pgcx(), r.taken ? r.x : 0.25);
        EXPECT_EQ(pgcy(), r.taken ? r.y : 0.5);
    }
}

// In a closer view the frame stays put, only the markers inside it are drawn, at the view's pixels, and
// nothing at all is drawn outside the frame and its ticks.
TEST(View, MarkersInTheViewOnly) {
    const struct {
        View v;
        std::vector<const char *> names;
    } rows[] = {{{2, 0.9, 0}, {"L1", "L2"}}, {{2, 0.4, std::sqrt(3.0) / 2}, {"L4"}}, {{8, 0.9, 0}, {}}};
    for (const auto &r : rows) {
        startwith(0.1, 1);
        ASSERT_EQ(setzoom(r.v.z, r.v.cx, r.v.cy), 1);
        model_update();
        const double where[][2] = {{xl1, 0}, {xl2, 0}, {xl3, 0}, {xl4, yl4}, {xl4, -yl4}};
        rec::reset();
        contour();
        std::vector<rec::Text> want;
        for (const char *name : r.names) {
            const int k = name[1] - '1';
            want.push_back({r.v.col(where[k][0]) - 8, r.v.row(where[k][1]) - 5, {}, name});
        }
        const auto got = rec::texts();
        ASSERT_EQ(got.size(), want.size()) << r.v.z << " " << r.v.cx;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].s, want[k].s);
            EXPECT_EQ(got[k].x, want[k].x) << want[k].s;
            EXPECT_EQ(got[k].y, want[k].y) << want[k].s;
        }
        for (auto p : rec::points())
            ASSERT_TRUE(p.first >= 225 && p.first <= 775 && p.second >= 25 && p.second <= 575);
        // the frame where the whole picture has it
        EXPECT_TRUE(rec::lit(230, 30) && rec::lit(770, 570) && rec::lit(500, 30) && rec::lit(230, 300));
        // M2's cross on its pixel, when in view
        const int mx = r.v.col(xb), my = r.v.row(0);
        if (mx > 234 && mx < 766 && my > 34 && my < 566) {
            EXPECT_TRUE(rec::lit(mx - 4, my) && rec::lit(mx + 4, my) && rec::lit(mx, my - 4) &&
                        rec::lit(mx, my + 4));
        }
    }
}

// Ticks fall on round values: at 8 times around M2 of f 0.1 the view spans 0.7125 to 1.0875 across, ticked at
// every 0.05, and -0.1875 to 0.1875 up, at 0.15, 0.10, ... -0.15.
TEST(View, TicksOnRoundValues) {
    startwith(0.1, 1);
    ASSERT_EQ(setzoom(8, 0.9, 0), 1);
    model_update();
    const View v{8, 0.9, 0};
    std::vector<int> cols, rows;
    for (double x : {0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05}) cols.push_back(v.col(x));
    for (double y : {-0.15, -0.1, -0.05, 0.0, 0.05, 0.1, 0.15}) rows.push_back(v.row(y));
    rec::reset();
    contour();
    // the frame and ticks are what is drawn before the Lagrangian points' colour, the second one set
    std::set<std::pair<int, int>> lit;
    int colours = 0;
    for (const rec::Call &c : rec::calls) {
        if (c.op == gl::Color && ++colours == 2) break;
        if (c.op == gl::Vertex) lit.emplace(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
    }
    std::vector<int> top, side;
    // a top tick is a column lit from row 25 to 29 above the frame; a right tick a row lit 765 to 769
    for (int x = 226; x <= 774; ++x)
        if (lit.count({x, 25}) && lit.count({x, 29})) top.push_back(x);
    for (int y = 31; y < 570; ++y)
        if (lit.count({765, y}) && lit.count({769, y})) side.push_back(y);
    EXPECT_EQ(top, cols);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(side, rows);
}

// The page's mapping is the view's: pgworldx and pgworldy give the world point of a pixel, and a body typed
// at a world point sits at the view's pixels of it.
TEST(View, PageMappingAndBodiesFollowTheView) {
    startwith(0.012, 1);
    const View v{200, 0.988, 0.001};
    ASSERT_EQ(pgsetzoom(v.z, v.cx, v.cy), 1);
    for (double p : {230.0, 300.25, 500.0, 641.75, 770.0}) {
        EXPECT_NEAR(pgworldx(p), static_cast<double>(v.x(p)), 1e-15) << p;
        EXPECT_NEAR(pgworldy(p), static_cast<double>(v.y(p)), 1e-15) << p;
    }
    pgclear();
    const double bx = 0.9885, by = 0.0012;
    ASSERT_EQ(pgreleaseat(bx, by, 0, 0), 0);
    EXPECT_NEAR(pgbodyx(0), (bx - v.cx) * 180 * v.z + 500, 1e-9);
    EXPECT_NEAR(pgbodyy(0), 300 - (by - v.cy) * 180 * v.z, 1e-9);
    // a drag of 36 pixels is 36 / (180 z) world units a time unit, 0.001 at 200 times: the same body as one
    // typed with that speed
    ASSERT_EQ(pgrelease(600, 300, 36, 0), 1);
    ASSERT_EQ(pgreleaseat(static_cast<double>(v.x(600)), static_cast<double>(v.y(300)), 0.001, 0), 2);
    pgadvance(1e-3);
    EXPECT_NE(pgbodyx(1), 600);
    EXPECT_EQ(pgbodyx(1), pgbodyx(2));
    EXPECT_EQ(pgbodyy(1), pgbodyy(2));
    pgclear();
}

// The wheel's and the buttons' magnification keeps the world point under the pointer where it was, within a
// pixel's millionth, stops at maxzoom, and all the way out is the whole picture.
TEST(View, MagnifiedAroundThePointer) {
    startstate();
    const double px = 641.25, py = 187.5;
    const double x = pgworldx(px), y = pgworldy(py);
    for (int k = 0; k < 12; ++k) {
        ASSERT_EQ(pgzoomat(2, px, py), 1);
        EXPECT_NEAR(pgworldx(px), x, 1e-6 / (180 * pgzoom())) << k;
        EXPECT_NEAR(pgworldy(py), y, 1e-6 / (180 * pgzoom())) << k;
    }
    EXPECT_EQ(pgzoom(), 4096);
    ASSERT_EQ(pgzoomat(8, px, py), 1);
    EXPECT_EQ(pgzoom(), maxzoom);
    EXPECT_EQ(pgzoomat(0, px, py), 0);
    EXPECT_EQ(pgzoomat(2, std::nan(""), py), 0);
    ASSERT_EQ(pgzoomat(1e-6, 300, 100), 1);
    EXPECT_TRUE(pgzoom() == 1 && pgcx() == 0 && pgcy() == 0);
    // around a point beyond the frame's corner the centre stops at the whole picture's edge
    ASSERT_EQ(pgzoomat(4, 0, 0), 1);
    EXPECT_EQ(pgcx(), xmin);
}

// A new f keeps the magnification; a view centred on a mass moves with it (M1 at -f, M2 at 1 - f), any other
// stays where it is.
TEST(View, NewFractionMovesAViewOnAMass) {
    const struct {
        double cx, cy;
        int on; // 0 no mass, 1 M1, 2 M2
    } rows[] = {{0.988, 0, 2}, {-0.012, 0, 1}, {0.5, 0, 0}, {0.988, 0.001, 0}};
    for (auto r : rows) {
        startwith(0.012);
        ASSERT_EQ(setzoom(50, r.cx, r.cy), 1);
        specialkey(GLUT_KEY_RIGHT, 0, 0);
        ASSERT_NE(f, 0.012);
        EXPECT_EQ(zcx, r.on == 1 ? -f : r.on == 2 ? 1 - f : r.cx) << r.cx;
        EXPECT_EQ(zcy, r.cy);
        EXPECT_EQ(zoom, 50);
        ASSERT_EQ(pgsetf(0.012), 1);
        EXPECT_EQ(zcx, r.cx);
    }
}
