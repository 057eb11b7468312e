// The contour plot: the tracer's cases on single cells, its sampling and walk, the order of the plot, and the
// curve of a single level.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "model/model.h"
#include "raster/raster.h"
#include "test_potential.h"
#include "test_state.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using Px = std::pair<int, int>;

// What a stretch of recorded calls drew: colour changes, point groups and texts, in order.
struct Item {
    char kind; // 'c' colour, 'g' group of points, 't' text
    rec::Rgb rgb;
    std::vector<Px> pts;
    std::string text;
    int x, y;
};

static std::vector<Item> items() {
    std::vector<Item> out;
    for (const rec::Call &c : rec::calls) {
        const rec::Rgb rgb{static_cast<float>(c.v[0]), static_cast<float>(c.v[1]),
                           static_cast<float>(c.v[2])};
        if (c.op == gl::Color) out.push_back(Item{'c', rgb, {}, "", 0, 0});
        if (c.op == gl::Begin) out.push_back(Item{'g', {}, {}, "", 0, 0});
        if (c.op == gl::Vertex)
            out.back().pts.emplace_back(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
        if (c.op == gl::RasterPos)
            out.push_back(Item{'t', {}, {}, "", static_cast<int>(c.v[0]), static_cast<int>(c.v[1])});
        if (c.op == gl::Char) out.back().text += static_cast<char>(c.v[0]);
    }
    return out;
}

static std::vector<Item> groups() {
    std::vector<Item> g;
    for (const Item &it : items())
        if (it.kind == 'g') g.push_back(it);
    return g;
}

// A line's ends as an unordered pair: the first and last points of its group.
static std::pair<Px, Px> ends(const Item &g) {
    const Px a = g.pts.front(), b = g.pts.back();
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
static std::pair<Px, Px> seg(Px a, Px b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }
static Px mirror(Px p) { return {p.first, 600 - p.second}; }

// One cell with corners a (lower left), b (upper left), c (lower right), d (upper right) around level 0,
// one world unit wide, mapped to pixels 100..200 across and rows 300..200 up.
static void onecell(double a, double b, double c, double d, double lev = 0) {
    startstate();
    xmin = 0, scale = 100, ixc = 100, iyc = 300;
    level = 1, fl[0] = lev, cl[0] = 15;
    ff[0][0] = a, ff[1][0] = b, ff[0][1] = c, ff[1][1] = d;
    rec::reset();
    cellstep(0, 0, 0, 1, 1);
}

TEST(Tracer, CaseTable) {
    const Px bottom{125, 300}, left{100, 275}, topa{175, 200}, topb{125, 200}, righta{200, 275},
        rightb{200, 225};
    const struct {
        const char *name;
        double a, b, c, d;
        std::vector<std::pair<Px, Px>> segs;
    } rows[] = {
        {"none across", 1, 1, 1, 1, {}},
        {"upper-left only", 1, -3, 1, 1, {seg(topa, left)}},
        {"upper-right only", 1, 1, 1, -3, {seg(topb, righta)}},
        {"both upper", 1, -3, 1, -3, {seg(left, righta)}},
        {"both right", 1, 1, -3, -3, {seg(bottom, topb)}},
        {"all but lower-left", 1, -3, -3, -3, {seg(bottom, left)}},
        {"lower-right only", 1, 1, -3, 1, {seg(bottom, rightb)}},
        {"saddle", 1, -3, -3, 1, {seg(bottom, topa), seg(left, rightb)}},
        {"lower-left on the level", 0, 1, 7, -3, {seg(topb, {100, 300})}},
    };
    for (auto &r : rows) {
        onecell(r.a, r.b, r.c, r.d);
        ASSERT_EQ(rec::calls.front().op, gl::Color) << r.name;
        EXPECT_EQ(rec::calls.front().v[0], 1.0f) << r.name; // palette 15 before anything else
        const auto g = groups();
        ASSERT_EQ(g.size(), 2 * r.segs.size()) << r.name;
        for (size_t n = 0; n < r.segs.size(); ++n) {
            EXPECT_EQ(ends(g[2 * n]), r.segs[n]) << r.name << " segment " << n;
            const auto m = seg(mirror(r.segs[n].first), mirror(r.segs[n].second));
            EXPECT_EQ(ends(g[2 * n + 1]), m) << r.name << " mirror " << n;
        }
    }
}

TEST(Tracer, NonFiniteCrossingsDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        double a, b, c, d, lev;
    } rows[] = {
        {"lower-right on the level, top 1/0", 1, 1, 0, 1, 0},
        {"upper corners on the level, 0/0", 0, 0, 0, 0, 0},
        {"level NaN", 1, 2, 3, 4, nan},
        {"level +inf", 1, 2, 3, 4, inf},
        {"level -inf", 1, 2, 3, 4, -inf},
    };
    for (auto &r : rows) {
        onecell(r.a, r.b, r.c, r.d, r.lev);
        EXPECT_EQ(rec::ops(), "c") << r.name;
    }
}

TEST(Tracer, CellEdgesInTheDefaultView) {
    startstate();
    const double dx = (xmax - xmin) / cellcols, dy = ymax / cellrows;
    level = 1, fl[0] = 0, cl[0] = 15;
    for (int i = 0; i < samplecols; ++i) ff[0][i] = 1, ff[1][i] = 1;
    ff[1][8] = ff[1][9] = -1, ff[1][cellcols] = -1;
    // cell 7's right edge is one unit in the last place left of -1.4, cell 8's left edge is -1.4 itself
    const struct { int cell, minx, maxx; } rows[] = {{7, 246, 247}, {8, 248, 250}, {239, 768, 770}};
    for (auto r : rows) {
        rec::reset();
        cellstep(0, r.cell, 0, dx, dy);
        const auto g = groups();
        ASSERT_EQ(g.size(), 2u) << r.cell;
        int lo = 9999, hi = -1;
        for (Px p : g[0].pts) lo = std::min(lo, p.first), hi = std::max(hi, p.first);
        EXPECT_EQ(lo, r.minx) << r.cell;
        EXPECT_EQ(hi, r.maxx) << r.cell;
    }
}

TEST(Tracer, SamplesColoursAndBounds) {
    for (int mode : {1, 2}) {
        startwith(0.1, mode);
        model_update();
        setlevel();
        for (int i = 0; i < ffcols; ++i) ff[samplerows][i] = 42; // beyond the grid: never touched
        ff[0][samplecols] = 42;
        rec::reset();
        EXPECT_EQ(drwcont(), 0);
        const double dx = (xmax - xmin) / cellcols, dy = ymax / cellrows;
        for (int j : {0, 1, 60, cellrows})
            for (int i : {0, 7, 120, cellcols})
                EXPECT_EQ(ff[j][i], pot(i * dx + xmin, j * dy)) << j << ',' << i;
        EXPECT_EQ(ff[samplerows][0], 42);
        EXPECT_EQ(ff[0][samplecols], 42);
        // a colour per cell and level whether or not anything is drawn there
        EXPECT_EQ(rec::only(gl::Color).size(), 28800u * level);
        EXPECT_EQ(rec::only(gl::Begin).size(), rec::only(gl::End).size());
        const auto g = groups();
        ASSERT_EQ(g.size() % 2, 0u);
        for (size_t n = 0; n < g.size(); n += 2) {
            const auto e = ends(g[n]);
            ASSERT_EQ(ends(g[n + 1]), seg(mirror(e.first), mirror(e.second))) << n;
            for (Px p : g[n].pts) {
                ASSERT_GE(p.first, 230);
                ASSERT_LE(p.first, 770);
                ASSERT_GE(p.second, 30);
                ASSERT_LE(p.second, 300);
            }
        }
        EXPECT_GT(g.size(), 100u);
    }
}

TEST(Tracer, NoLevelsStillSamples) {
    startstate();
    model_update();
    level = 0;
    ff[cellrows][cellcols] = 0;
    rec::reset();
    EXPECT_EQ(drwcont(), 0);
    EXPECT_EQ(rec::ops(), "");
    EXPECT_EQ(ff[cellrows][cellcols], pot(1.5, 1.5));
}

static const rec::Rgb green{0, 1, 0}, red{1, 0.2f, 0.2f};

static std::vector<Item> plotted(int names) {
    startwith(0.1, 1, names);
    model_update();
    rec::reset();
    contour();
    return items();
}

TEST(Plot, FrameTicksAndMassMarkers) {
    const auto it = plotted(1);
    ASSERT_GT(it.size(), 37u);
    EXPECT_EQ(it[0].kind, 'c');
    EXPECT_EQ(it[0].rgb, green);
    std::vector<std::pair<Px, Px>> want = {
        {{230, 30}, {770, 30}}, {{770, 30}, {770, 570}}, {{770, 570}, {230, 570}}, {{230, 570}, {230, 30}}};
    for (int c : {230, 320, 410, 500, 590, 680, 770}) {
        want.push_back({{c, 30}, {c, 25}});
        want.push_back({{c, 570}, {c, 575}});
    }
    for (int r : {570, 480, 390, 300, 210, 120, 30}) {
        want.push_back({{770, r}, {765, r}});
        want.push_back({{230, r}, {235, r}});
    }
    for (int c : {482, 662}) {
        want.push_back({{c - 4, 300}, {c + 4, 300}});
        want.push_back({{c, 296}, {c, 304}});
    }
    for (size_t n = 0; n < want.size(); ++n) {
        ASSERT_EQ(it[n + 1].kind, 'g') << n;
        EXPECT_EQ(ends(it[n + 1]), seg(want[n].first, want[n].second)) << "line " << n;
    }
    EXPECT_EQ(it[want.size() + 1].kind, 'c'); // the Lagrangian points follow
}

TEST(Plot, LagrangianMarkersAndLabels) {
    for (int names : {1, 0}) {
        const auto it = plotted(names);
        size_t k = 1 + 4 + 28 + 4;
        ASSERT_EQ(it[k].kind, 'c');
        EXPECT_EQ(it[k].rgb, red);
        const struct {
            Px at;
            const char *name;
        } pts[] = {{{609, 300}, "L1"},
                   {{726, 300}, "L2"},
                   {{312, 300}, "L3"},
                   {{572, 144}, "L4"},
                   {{572, 456}, "L5"}};
        ++k;
        for (auto p : pts) {
            ASSERT_EQ(it[k].kind, 'g') << p.name;
            const int cx = p.at.first, cy = p.at.second;
            const std::vector<Px> diamond = {{cx + 1, cy}, {cx - 1, cy}, {cx + 1, cy}, {cx - 1, cy},
                                             {cx, cy + 1}, {cx, cy + 1}, {cx, cy - 1}, {cx, cy - 1}};
            EXPECT_EQ(it[k].pts, diamond) << p.name;
            ++k;
            if (names == 1) {
                ASSERT_EQ(it[k].kind, 't') << p.name;
                EXPECT_EQ(it[k].text, p.name);
                EXPECT_EQ(it[k].x, cx - 8);
                EXPECT_EQ(it[k].y, cy - 5);
                ++k;
            }
        }
        // then the contours: a palette colour per cell and level, and no text anywhere after the labels
        ASSERT_EQ(it[k].kind, 'c');
        EXPECT_EQ(it[k].rgb, (rec::Rgb{1, 1, 1}));
        size_t texts = 0;
        for (const Item &i : it) texts += i.kind == 't';
        EXPECT_EQ(texts, names == 1 ? 5u : 0u);
    }
}

TEST(Plot, FrameDrawnAgainLast) {
    const auto it = plotted(1);
    const size_t n = it.size();
    ASSERT_EQ(it[n - 5].kind, 'c');
    EXPECT_EQ(it[n - 5].rgb, green);
    const std::pair<Px, Px> frame[] = {
        {{230, 30}, {770, 30}}, {{770, 30}, {770, 570}}, {{770, 570}, {230, 570}}, {{230, 570}, {230, 30}}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ends(it[n - 4 + k]), seg(frame[k].first, frame[k].second));
    // contour points cover the markers where they meet; only the frame stays on top
    EXPECT_EQ(rec::pixel(230, 300), green);
    EXPECT_EQ(rec::pixel(500, 30), green);
}

// The frame's edges follow the plot window, and the frame is drawn on them: in the start view 270 pixels
// either side of column 500 and row 300, and in a window of half width 1, 180 pixels either side.
TEST(Plot, FrameEdgesWhereTheFrameIsDrawn) {
    const struct {
        double half;
        int left, top, right, bottom;
    } cases[] = {{1.5, 230, 30, 770, 570}, {1, 320, 120, 680, 480}};
    for (auto c : cases) {
        startwith(0.1, 1, 1);
        xmin = -c.half, xmax = c.half, ymax = c.half;
        const frameedges e = plotframe();
        EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}),
                  (std::vector<int>{c.left, c.top, c.right, c.bottom}));
        model_update();
        rec::reset();
        contour();
        const auto it = items();
        ASSERT_GT(it.size(), 4u);
        EXPECT_EQ(ends(it[1]), seg({c.left, c.top}, {c.right, c.top})) << c.half;
        EXPECT_EQ(ends(it[2]), seg({c.right, c.top}, {c.right, c.bottom})) << c.half;
    }
    startstate();
}

// The points sent while the colour was want, in the order they were sent.
static std::vector<Px> sentin(rec::Rgb want) {
    std::vector<Px> out;
    bool on = false;
    for (const rec::Call &c : rec::calls) {
        if (c.op == gl::Color)
            on = rec::Rgb{static_cast<float>(c.v[0]), static_cast<float>(c.v[1]),
                          static_cast<float>(c.v[2])} == want;
        if (c.op == gl::Vertex && on) out.emplace_back(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
    }
    return out;
}

static pixseg segs[20000];

// The curve of one level, drawn with gline, sends the very points the frame sends for that level, in the
// same order: the three critical levels of view 2, which the frame draws in three colours of their own.
TEST(Curve, SameLinesAsTheFrameDrawsForItsLevel) {
    for (double frac : {0.001, 0.1, 0.357, 0.5}) {
        startwith(frac, 2);
        model_update();
        setlevel();
        rec::reset();
        drwcont();
        std::vector<Px> framed[3];
        for (int h = 0; h < 3; ++h) {
            const auto &p = glpalette[static_cast<int>(cl[h])];
            framed[h] = sentin({p[0], p[1], p[2]});
        }
        for (int h = 0; h < 3; ++h) {
            const int n = curve(fl[h], segs, 20000);
            ASSERT_LE(n, 20000);
            rec::reset();
            for (int k = 0; k < n; ++k) gline(segs[k].x0, segs[k].y0, segs[k].x1, segs[k].y1);
            const std::vector<Px> traced = rec::points();
            EXPECT_GT(traced.size(), 500u) << "f " << frac << " level " << h;
            EXPECT_TRUE(traced == framed[h]) << "f " << frac << " level " << h << ": " << traced.size()
                                             << " points traced, " << framed[h].size() << " in the frame";
        }
    }
}

// Whether the level u0 crosses the square of 2 pixels around pixel (px, py) either way: a 9 x 9 grid of
// points over it has some at or below u0 and some at or above.
static bool crossesnear(int px, int py, long double u0) {
    bool below = false, above = false;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const long double u = upot(f, (px + 0.5L - ixc + (i - 4) * 0.5L) / scale,
                                       (iyc - py - 0.5L + (j - 4) * 0.5L) / scale);
            below |= u <= u0, above |= u >= u0;
        }
    return below && above;
}

// The zero-velocity curve of a body released at rest: every end of every segment lies within 2 pixels of
// where U is the body's U, each segment is followed by its pixel mirror, and the curve passes its start.
TEST(Curve, LiesOnItsLevel) {
    const double starts[][3] = {{0.1, 0.3, 0.5},  {0.1, -0.6, 0.6}, {0.5, 0.0, 0.3},
                                {0.02, 0.9, 0.1}, {0.3, 1.2, 0.1},  {0.1, 0.4, 0.86}};
    for (const auto &s : starts) {
        startwith(s[0], 1);
        model_update();
        const long double u0 = upot(f, s[1], s[2]);
        const int n = curve(static_cast<double>(u0), segs, 20000);
        ASSERT_GT(n, 0);
        ASSERT_LE(n, 20000);
        ASSERT_EQ(n % 2, 0);
        int sx, sy, nearest = 1 << 30;
        chg(s[1], s[2], sx, sy);
        for (int k = 0; k < n; k += 2) {
            const pixseg &a = segs[k], &m = segs[k + 1];
            EXPECT_TRUE(crossesnear(a.x0, a.y0, u0)) << "f " << s[0] << " at " << a.x0 << ", " << a.y0;
            EXPECT_TRUE(crossesnear(a.x1, a.y1, u0)) << "f " << s[0] << " at " << a.x1 << ", " << a.y1;
            EXPECT_TRUE(m.x0 == a.x0 && m.y0 == 600 - a.y0 && m.x1 == a.x1 && m.y1 == 600 - a.y1) << k;
            nearest = std::min(nearest, std::abs(a.x0 - sx) + std::abs(a.y0 - sy));
        }
        EXPECT_LE(nearest, 3) << "f " << s[0] << " from " << s[1] << ", " << s[2];
    }
}

// Tracing a curve draws nothing and leaves the next frame as it was; it keeps to the room it is given, and a
// level that is not a number has no curve.
TEST(Curve, DrawsNothingAndKeepsToItsRoom) {
    startwith(0.1, 1);
    model_update();
    rec::reset();
    contour();
    const std::string ops = rec::ops();
    const std::vector<Px> pts = rec::points();
    rec::reset();
    const int n = curve(-1.6, segs, 20000);
    EXPECT_TRUE(rec::calls.empty());
    EXPECT_GT(n, 12);
    const pixseg mark{-7, -7, -7, -7};
    segs[10] = segs[11] = mark;
    EXPECT_EQ(curve(-1.6, segs, 10), n);
    for (const pixseg &s : {segs[10], segs[11]})
        EXPECT_TRUE(s.x0 == -7 && s.y0 == -7 && s.x1 == -7 && s.y1 == -7);
    EXPECT_EQ(curve(-1.6, segs, 0), n);
    EXPECT_EQ(curve(std::nan(""), segs, 20000), 0);
    contour();
    EXPECT_EQ(rec::ops(), ops);
    EXPECT_TRUE(rec::points() == pts);
}
