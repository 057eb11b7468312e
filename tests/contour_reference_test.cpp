// The contour tracer's fast loop against a plain walk of the grid that shares only pot and gline with it:
// every GL call of drwcont, for every mass fraction and both views, digested and compared call for call.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "gl_digest.h"
#include "model/model.h"
#include "raster/raster.h"
#include "test_state.h"
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Red, green and blue of the palette indices 0-15; every other index is green.
const double palette[16][3] = {
    {1.0, 0.2, 0.2}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0},
    {0.0, 1.0, 0.0}, {0.0, 0.0, 0.6}, {0.0, 0.0, 0.8}, {0.0, 0.1, 1.0}, {0.0, 0.4, 1.0}, {0.0, 0.7, 1.0},
    {0.0, 0.9, 0.0}, {0.6, 1.0, 0.0}, {1.0, 1.0, 0.3}, {1.0, 1.0, 1.0},
};

void colour(int index) {
    static const double green[3] = {0.0, 1.0, 0.0};
    const double *c = index >= 0 && index <= 15 ? palette[index] : green;
    glColor4f(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f);
}

long skipped; // segments left out for an end that is not finite or lies 1e9 pixels or more away
long onlevel; // corner values exactly on their level, where a crossing may leave its edge

bool topixel(double p, int &px) {
    if (!std::isfinite(p) || std::fabs(p) >= 1e9) return false;
    px = static_cast<int>(p); // toward zero
    return true;
}

// A world segment in pixels, then its mirror about row iyc.
void segment(double x0, double y0, double x1, double y1) {
    int px0, py0, px1, py1;
    if (!(topixel(x0 * scale + ixc, px0) && topixel(iyc - y0 * scale, py0) &&
          topixel(x1 * scale + ixc, px1) && topixel(iyc - y1 * scale, py1))) {
        ++skipped;
        return;
    }
    gline(px0, py0, px1, py1);
    gline(px0, 2 * iyc - py0, px1, 2 * iyc - py1);
}

enum Edge { bottom, top, left, right };

struct Cell {
    double xi, xr, yj, yt, dx, dy; // left and right edge, bottom and top, width and height
    double v[4]; // lower-left, upper-left, lower-right and upper-right corner less the level
};

// Where the level crosses one edge of the cell, by linear interpolation between the edge's corners.
void crossing(const Cell &g, Edge e, double &x, double &y) {
    const double a = g.v[0], b = g.v[1], c = g.v[2], d = g.v[3];
    if (e == bottom) x = g.xi + g.dx * a / (a - c), y = g.yj;
    if (e == top) x = g.xi + g.dx * b / (b - d), y = g.yt;
    if (e == left) x = g.xi, y = g.yj + g.dy * a / (a - b);
    if (e == right) x = g.xr, y = g.yj + g.dy * c / (c - d);
}

// The cases in the order they are tested: signs of the bottom (a c), diagonal (a d) and left (a b)
// products, '+' for >= 0, '-' for < 0, '*' for either; then the segments as pairs of edges.
struct Case {
    char ac, ad, ab;
    int n;
    Edge seg[2][2];
};
const Case cases[] = {
    {'+', '+', '*', 1, {{top, left}}},
    {'+', '-', '+', 1, {{top, right}}},
    {'+', '-', '-', 1, {{left, right}}},
    {'-', '-', '+', 1, {{bottom, top}}},
    {'-', '-', '-', 1, {{bottom, left}}},
    {'-', '+', '+', 1, {{bottom, right}}},
    {'-', '+', '-', 2, {{bottom, top}, {left, right}}},
};

bool fits(char sign, double p) { return sign == '*' || (sign == '+' ? p >= 0 : p < 0); }

void levelstep(Cell &g, const double p[4], int h) {
    colour(static_cast<int>(cl[h])); // drawn or not
    for (int k = 0; k < 4; ++k) g.v[k] = p[k] - fl[h];
    const double ac = g.v[0] * g.v[2], ad = g.v[0] * g.v[3], ab = g.v[0] * g.v[1];
    if (ac > 0 && ad > 0 && ab > 0) return;
    for (double v : g.v) onlevel += v == 0; // a corner on its level zeroes a product, so none is skipped
    for (const Case &k : cases) {
        if (!(fits(k.ac, ac) && fits(k.ad, ad) && fits(k.ab, ab))) continue;
        for (int s = 0; s < k.n; ++s) {
            double x0, y0, x1, y1;
            crossing(g, k.seg[s][0], x0, y0);
            crossing(g, k.seg[s][1], x1, y1);
            segment(x0, y0, x1, y1);
        }
        return;
    }
}

// Rows of cells from the x axis up, cells left to right, levels in table order.
void reference() {
    const double dx = (xmax - xmin) / cellcols, dy = ymax / cellrows;
    for (int j = 0; j < cellrows; ++j)
        for (int i = 0; i < cellcols; ++i) {
            Cell g;
            g.xi = i * dx + xmin, g.xr = g.xi + dx, g.yj = j * dy, g.yt = (j + 1) * dy, g.dx = dx, g.dy = dy;
            // the right corners are samples of the next column, which need not lie on this cell's right edge
            const double xs = (i + 1) * dx + xmin;
            const double p[4] = {pot(g.xi, g.yj), pot(g.xi, g.yt), pot(xs, g.yj), pot(xs, g.yt)};
            for (int h = 0; h < level; ++h) levelstep(g, p, h);
        }
}

void fast() { drwcont(); }

uint64_t digestof(void (*draw)(), long upto = LONG_MAX) {
    gld::reset(upto);
    draw();
    return gld::digest;
}

// The first call in which the two drawings of the current state part. Their prefixes digest alike up to it
// and unlike from it on, so halving the prefix length finds it.
std::string parting() {
    digestof(fast);
    const long nf = gld::count;
    digestof(reference);
    const long nr = gld::count;
    long same = 0, differ = std::max(nf, nr);
    while (differ - same > 1) {
        const long mid = same + (differ - same) / 2;
        (digestof(fast, mid) == digestof(reference, mid) ? same : differ) = mid;
    }
    digestof(fast, differ);
    const std::string got = gld::last();
    digestof(reference, differ);
    return "call " + std::to_string(differ) + " (of " + std::to_string(nf) + " and " + std::to_string(nr) +
           "): drwcont " + got + ", the reference " + gld::last();
}

} // namespace

TEST(Digest, TellsCallsAndTheirOrderApart) {
    const auto draw = [](int x0, int x1, float blue) {
        gld::reset();
        glColor4f(0, 0, blue, 1);
        glVertex2i(x0, 7);
        glVertex2i(x1, 7);
        return gld::digest;
    };
    const uint64_t base = draw(3, 4, 0.6f);
    EXPECT_EQ(draw(3, 4, 0.6f), base);
    EXPECT_NE(draw(4, 3, 0.6f), base);                       // two calls swapped
    EXPECT_NE(draw(3, 5, 0.6f), base);                       // one coordinate off by one
    EXPECT_NE(draw(3, 4, std::nextafter(0.6f, 1.0f)), base); // a colour off in its last bit
    EXPECT_NE(digestof([] { glVertex2i(3, 7); }), digestof([] { glRasterPos2i(3, 7); })); // another kind
    gld::reset(2);
    glColor4f(0, 0, 0.5f, 1);
    glVertex2i(3, 7);
    glVertex2i(4, 7);
    EXPECT_EQ(gld::count, 2);
    EXPECT_EQ(gld::last(), "glVertex2i(3, 7)");
}

// k * 0.001 for k = 1..500 is every mass fraction the keys reach; each in both views, with the model and
// the level table brought up to date as a frame does before the contours.
TEST(ContourReference, EveryStateCallForCall) {
    skipped = onlevel = 0;
    int bad = 0;
    std::string first, others;
    for (int k = 1; k <= 500; ++k)
        for (int mode : {1, 2}) {
            startwith(k * 0.001, mode);
            model_update();
            setlevel();
            if (digestof(fast) == digestof(reference)) continue;
            const std::string where = "k " + std::to_string(k) + " cont " + std::to_string(mode);
            if (bad == 0)
                first = where + ", at " + parting();
            else if (bad <= 10)
                others += (bad == 1 ? "" : ", ") + where;
            ++bad;
        }
    EXPECT_EQ(bad, 0) << "states where drwcont and the reference differ; the first: " << first
                      << "\nthe next: " << others << (bad > 11 ? ", ..." : "");
    RecordProperty("segments_skipped", std::to_string(skipped));
    RecordProperty("corners_on_a_level", std::to_string(onlevel));
}

// Level tables that put levels exactly on corner samples, where a corner equal to the lowest or highest of
// its cell still has its level traced: the normal view's thirty falling ones (with ties), rising ones and one
// with a level that is not a number, a shorter table drawn after them, then the same for the Lagrangian
// view's three, and three out of order; each compared call for call with the reference.
TEST(ContourReference, LevelsOnTheSamples) {
    const auto sample = [](int i, int j) {
        return pot(i * ((xmax - xmin) / cellcols) + xmin, j * (ymax / cellrows));
    };
    struct Table {
        const char *name;
        int mode;  // the view whose table is replaced
        int count; // levels kept of that table
        int order; // -1 falling, +1 rising, 0 as sampled
        int tie;   // a level the next one (two for the thirty) repeats, or -1
        int nan;   // a level that is not a number, or -1
    };
    const Table tables[] = {
        {"thirty falling", 1, 30, -1, -1, -1},
        {"ten falling, after thirty", 1, 10, -1, -1, -1},
        {"thirty falling with ties", 1, 30, -1, 10, -1},
        {"thirty rising", 1, 30, 1, -1, -1},
        {"thirty falling with a NaN", 1, 30, -1, -1, 20},
        {"three rising", 2, 3, 1, -1, -1},
        {"three falling with a tie", 2, 3, -1, 0, -1},
        {"three rising with a NaN", 2, 3, 1, -1, 1},
        {"three out of order", 2, 3, 0, -1, -1},
    };
    for (const Table &t : tables) {
        startwith(0.1, t.mode);
        model_update();
        setlevel();
        level = t.count;
        for (int h = 0; h < level; ++h)
            fl[h] = sample(7 * h + 3, (11 * h) % samplerows); // corners of many cells
        if (t.order != 0)
            std::sort(fl, fl + level, [&](double u, double v) { return t.order < 0 ? u > v : u < v; });
        else
            std::swap(fl[0], fl[1]);
        if (t.tie >= 0)
            for (int h = t.tie + 1; h <= t.tie + (level > 3 ? 2 : 1); ++h) fl[h] = fl[t.tie];
        if (t.nan >= 0) fl[t.nan] = NAN;
        onlevel = 0;
        EXPECT_EQ(digestof(fast), digestof(reference)) << t.name << ", at " << parting();
        EXPECT_GT(onlevel, 0) << t.name << ": no corner fell on its level";
    }
}
