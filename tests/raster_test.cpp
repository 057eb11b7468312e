// The raster primitives: transform, mapping, lines, circles, palette and text, seen through the GL recorder.
#include "raster/raster.h"
#include "gl_recorder.h"
#include "test_state.h"
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>

using Pixels = std::vector<std::pair<int, int>>;

// Clears the recorder, runs draw, and returns the recorder's points in the order they were sent,
// with any repeats kept, so tests can check both order and duplicates.
static Pixels drawn(const std::function<void()> &draw) {
    rec::reset();
    draw();
    return rec::points();
}

// The same points as a set, with order and repeats dropped; the circle tests need this because a
// circle can send one pixel more than once.
static std::set<std::pair<int, int>> pixelset(const std::function<void()> &draw) {
    const Pixels p = drawn(draw);
    return std::set<std::pair<int, int>>(p.begin(), p.end());
}

// init records two calls, and the second is an ortho of 0..800 by 600..0, so y grows downward.
// After resize, the third call's ortho is shifted by half a pixel: 800x600 gives -0.5..799.5 by
// 599.5..-0.5, which puts integer coordinates on pixel centres.
TEST(Canvas, TransformCalls) {
    rec::reset();
    init();
    ASSERT_EQ(rec::ops(), "KO");
    EXPECT_EQ(rec::calls[0].v[3], 1.0); // opaque black
    const double first[6] = {0, 800, 600, 0, -1, 1};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(rec::calls[1].v[n], first[n]);
    for (auto wh : {std::pair<int, int>{800, 600}, {1000, 700}, {400, 300}}) {
        rec::reset();
        resize(wh.first, wh.second);
        ASSERT_EQ(rec::ops(), "WIO");
        EXPECT_EQ(rec::calls[0].v[2], wh.first);
        EXPECT_EQ(rec::calls[0].v[3], wh.second);
        const double ortho[6] = {-0.5, wh.first - 0.5, wh.second - 0.5, -0.5, -1, 1};
        for (int n = 0; n < 6; ++n) EXPECT_EQ(rec::calls[2].v[n], ortho[n]);
    }
}

// chg truncates and does not round. For x = -0.1 it gives 500 - 18 = 482. For y = -0.866 the row
// is 300 + 155.88 = 455.88, which becomes 455.
TEST(Canvas, WorldToPixel) {
    startstate();
    const struct {
        double x, y;
        int px, py;
    } rows[] = {
        {-1.5, 1.5, 230, 30},
        {1.5, -1.5, 770, 570},
        {0, 0, 500, 300},
        {-0.1, 0, 482, 300},
        {0.4, 0.8660254037844386, 572, 144},
        {0.4, -0.8660254037844386, 572, 455},
        {-1.4, 0, 248, 300},
        {-2.78, 1.67, 0, 0}, // -0.4 and -0.6 truncate toward zero, not down
    };
    for (auto r : rows) {
        int px, py;
        chg(r.x, r.y, px, py);
        EXPECT_EQ(px, r.px) << r.x;
        EXPECT_EQ(py, r.py) << r.y;
    }
}

// The mapping with its fractions, both ways: 180 pixels a unit, x = 0 on column 500 and y = 0 on row 300, up
// being +y.
TEST(Canvas, WorldAndPixelsBothWays) {
    startstate();
    // Each row holds a pixel column and row and the matching world x and y. For example, (482.5 -
    // 500) / 180 = -0.09722. The last row lies beyond the canvas, which shows that neither
    // direction clamps.
    const double at[][4] = {{230, 30, -1.5, 1.5},
                            {770, 570, 1.5, -1.5},
                            {500, 300, 0, 0},
                            {482.5, 299.75, -0.0972222222222222, 0.0013888888888889},
                            {612.25, 147.75, 0.6236111111111111, 0.8458333333333333},
                            {-40, 840, -3, -3}};
    for (auto &a : at) {
        EXPECT_NEAR(worldx(a[0]), a[2], 1e-15) << a[0];
        EXPECT_NEAR(worldy(a[1]), a[3], 1e-15) << a[1];
        EXPECT_NEAR(pixcol(a[2]), a[0], 1e-12) << a[2];
        EXPECT_NEAR(pixrow(a[3]), a[1], 1e-12) << a[3];
    }
}

// The first two rows are the same line in both directions and give the same pixels. At x = 11 the
// exact y is 10.5, and it goes to 10, the lower major end's side. The rows from -3 and to 802 keep
// only the pixels on the 800x600 canvas.
TEST(Line, PixelsOfTheExamples) {
    const Pixels eleven = {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12},
                           {16, 13}, {17, 13}, {18, 14}, {19, 14}, {20, 15}};
    const struct {
        int x0, y0, x1, y1;
        Pixels px;
    } rows[] = {
        {10, 10, 20, 15, eleven},
        {20, 15, 10, 10, eleven},
        {0, 1, 4, 0, {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {5, 0, 6, 4, {{5, 0}, {5, 1}, {5, 2}, {6, 3}, {6, 4}}},
        {13, 10, 10, 13, {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
        {10, 10, 10, 10, {{10, 10}}},
        {-3, 5, 3, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        {0, -2, 0, 2, {{0, 0}, {0, 1}, {0, 2}}},
        {798, 598, 802, 600, {{798, 598}, {799, 598}}},
    };
    for (auto &r : rows) {
        Pixels got = drawn([&] { gline(r.x0, r.y0, r.x1, r.y1); });
        std::sort(got.begin(), got.end());
        // Only the set of pixels is compared, so both lists are sorted and the order of sending
        // does not matter.
        Pixels want = r.px;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << r.x0 << ',' << r.y0 << " -> " << r.x1 << ',' << r.y1;
        // Each line is one group with exactly one vertex per lit pixel, so a pixel is never sent
        // twice.
        EXPECT_EQ(rec::ops(), "SB" + std::string(want.size(), 'V') + "E");
    }
}

// A line whose two ends both lie beyond the same canvas edge records no calls at all. That
// includes x < 0, y < 0, x >= 800 and y >= 600.
TEST(Line, RejectedAndEmptyLines) {
    const int rejected[][4] = {{-5, 300, -5, 400}, {10, -1, 20, -7}, {800, 0, 900, 10}, {0, 600, 5, 700}};
    for (auto &s : rejected) {
        rec::reset();
        gline(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(rec::ops(), "") << s[0] << ',' << s[1];
    }
    rec::reset();
    gline(-10, 5, 5, -10); // passes the rejection, yet every point lies off the canvas
    EXPECT_EQ(rec::ops(), "SBE");
    // The first recorded call carries 1.0, and the group is begun as GL_POINTS even though it gets
    // no vertex.
    EXPECT_EQ(rec::calls[0].v[0], 1.0);
    EXPECT_EQ(rec::calls[1].v[0], GL_POINTS);
}

// Nearest pixel on the minor axis for every major coordinate, a half rounded toward the start.
static Pixels reference(int x0, int y0, int x1, int y1) {
    // The major axis is x only when its span is strictly larger, so a 45-degree line steps along
    // y.
    const bool xmajor = std::abs(x1 - x0) > std::abs(y1 - y0);
    int u0 = xmajor ? x0 : y0, v0 = xmajor ? y0 : x0, u1 = xmajor ? x1 : y1, v1 = xmajor ? y1 : x1;
    // The line is walked from the lower major coordinate, and "the start" in the rounding means
    // that end whichever end the caller gave. This is why both directions must give the same set.
    if (u1 < u0) std::swap(u0, u1), std::swap(v0, v1);
    Pixels p;
    for (int u = u0; u <= u1; ++u) {
        // offset num/den from v0, rounded to nearest with an exact half going back toward v0
        const long long num = 1LL * (v1 - v0) * (u - u0), den = u1 > u0 ? u1 - u0 : 1;
        // This rounds |num|/den to nearest, with a half going down. For num 5 and den 10 it gives
        // (10 + 9) / 20 = 0. For num 6 and den 10 it gives 21 / 20 = 1.
        const long long mag = (2 * (num < 0 ? -num : num) + den - 1) / (2 * den);
        const long long q = num < 0 ? -mag : mag;
        const int v = static_cast<int>(v0 + q);
        const int x = xmajor ? u : v, y = xmajor ? v : u;
        // Pixels off the canvas are dropped; rows run 0..599 and columns 0..799.
        if (x >= 0 && x <= 799 && y >= 0 && y <= 599) p.emplace_back(x, y);
    }
    std::sort(p.begin(), p.end());
    return p;
}

TEST(Line, MatchesReferenceBothWays) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> near(-60, 860), small(-8, 8);
    // The fixed seed makes the 20000 lines the same on every run. Endpoints range from -60 to 860
    // in x and -45 to 645 in y, so many lines cross the canvas edges.
    for (int n = 0; n < 20000; ++n) {
        // Scaling by 3/4 fits the y range to the 600-row canvas in the same way the x range fits
        // the 800 columns.
        const int x0 = near(rng), y0 = near(rng) * 3 / 4;
        const bool shortline = n % 2 == 0; // contour segments span a few pixels
        const int x1 = shortline ? x0 + small(rng) : near(rng),
                  y1 = shortline ? y0 + small(rng) : near(rng) * 3 / 4;
        Pixels a = drawn([&] { gline(x0, y0, x1, y1); });
        const std::set<std::pair<int, int>> unique(a.begin(), a.end());
        ASSERT_EQ(unique.size(), a.size()) << "a pixel sent twice";
        std::sort(a.begin(), a.end());
        ASSERT_EQ(a, reference(x0, y0, x1, y1)) << x0 << ',' << y0 << " -> " << x1 << ',' << y1;
        Pixels b = drawn([&] { gline(x1, y1, x0, y0); });
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << x0 << ',' << y0 << " -> " << x1 << ',' << y1;
    }
}

// A radius of 1 gives one group of eight vertices. Each of the four neighbours is sent twice, in
// the order shown.
TEST(Circle, RadiusOneOrderAndGroups) {
    rec::reset();
    gcircle(400, 300, 1, 1);
    EXPECT_EQ(rec::ops(), "SBVVVVVVVVE");
    const Pixels want = {{401, 300}, {399, 300}, {401, 300}, {399, 300},
                         {400, 301}, {400, 301}, {400, 299}, {400, 299}};
    EXPECT_EQ(rec::points(), want);
}

// Turns absolute pixels into offsets from the centre, so figures drawn at any centre can be
// compared.
static std::set<std::pair<int, int>> offsets(const std::set<std::pair<int, int>> &abs, int cx, int cy) {
    std::set<std::pair<int, int>> o;
    for (auto p : abs) o.emplace(p.first - cx, p.second - cy);
    return o;
}

// All sign combinations of the given offsets, both axes.
static std::set<std::pair<int, int>> mirrored(std::initializer_list<std::pair<int, int>> base) {
    // Offsets on an axis collapse under mirroring: (2, 0) gives only (2, 0) and (-2, 0). This is
    // why four base offsets make 12 pixels and not 16, as checked below.
    std::set<std::pair<int, int>> o;
    for (auto p : base)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) o.emplace(sx * p.first, sy * p.second);
    return o;
}

TEST(Circle, LitPixelsOfSmallFigures) {
    const struct {
        int rx, ry;
        std::set<std::pair<int, int>> lit;
        size_t groups;
    } rows[] = {
        {2, 2, mirrored({{2, 0}, {0, 2}, {2, 1}, {1, 2}}), 2},
        {3, 3, mirrored({{3, 0}, {0, 3}, {3, 1}, {1, 3}, {2, 2}}), 3},
        {3, 2, mirrored({{0, 2}, {1, 2}, {2, 1}, {3, 0}, {3, 1}}), 5},
        {4, 1, mirrored({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}}), 5},
    };
    for (auto &r : rows) {
        const auto got = pixelset([&] { gcircle(100, 100, r.rx, r.ry); });
        EXPECT_EQ(offsets(got, 100, 100), r.lit) << r.rx << 'x' << r.ry;
        // The number of Begin/End pairs sent. It differs by shape: the 3x2 ellipse takes five
        // groups, while the 3x3 circle takes three.
        EXPECT_EQ(rec::only(gl::Begin).size(), r.groups) << r.rx << 'x' << r.ry;
        EXPECT_EQ(rec::only(gl::End).size(), r.groups);
        EXPECT_EQ(rec::ops()[0], 'S');
    }
    EXPECT_EQ(mirrored({{2, 0}, {0, 2}, {2, 1}, {1, 2}}).size(), 12u);
    EXPECT_EQ(mirrored({{3, 0}, {0, 3}, {3, 1}, {1, 3}, {2, 2}}).size(), 16u);
}

// The 4x1 ellipse sends five groups of four. The first point of each group is the positive-offset
// mirror, and the groups step from (0, 1) to (4, 0).
TEST(Circle, EllipseGroupOrder) {
    rec::reset();
    gcircle(50, 60, 4, 1);
    const Pixels p = rec::points();
    ASSERT_EQ(p.size(), 20u);
    const std::pair<int, int> firsts[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}};
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(p[4 * g], std::make_pair(50 + firsts[g].first, 60 + firsts[g].second));
}

// Nothing is recorded for these inputs: a zero or negative radius on either axis, a radius above
// 10000 (10000 itself is drawn), or a centre far enough off the canvas.
TEST(Circle, Rejections) {
    const int rejected[][4] = {{100, 100, 0, 0},         {100, 100, -1, -1},
                               {100, 100, 10001, 10001}, {100, 100, 3, 0},
                               {100, 100, 0, 3},         {-2, 100, 1, 1},
                               {801, 100, 1, 1},         {100, -3, 2, 2},
                               {100, 601, 1, 1},         {100, 100, -2147483647 - 1, 5}};
    for (auto &c : rejected) {
        rec::reset();
        gcircle(c[0], c[1], c[2], c[3]);
        EXPECT_EQ(rec::ops(), "") << c[0] << ',' << c[1] << " r " << c[2] << ',' << c[3];
    }
    rec::reset();
    // Unlike lines, circles are not clipped per pixel, so points off the canvas are still sent.
    gcircle(-1, 0, 1, 1); // overlaps the corner: every point is sent, on the canvas or not
    EXPECT_EQ(rec::points().size(), 8u);
    rec::reset();
    gcircle(100, 100, 10000, 10000);
    EXPECT_FALSE(rec::points().empty());
}

// Each index records one colour call with alpha 1. Indices outside 0..15, including the most
// negative int, give the same green as indices 1, 3 and 6.
TEST(Palette, Colours) {
    const struct {
        int index;
        float r, g, b;
    } rows[] = {
        {0, 1.0f, 0.2f, 0.2f}, {1, 0, 1, 0},     {3, 0, 1, 0},     {6, 0, 1, 0},
        {7, 0, 0, 0.6f},       {8, 0, 0, 0.8f},  {9, 0, 0.1f, 1},  {10, 0, 0.4f, 1},
        {11, 0, 0.7f, 1},      {12, 0, 0.9f, 0}, {13, 0.6f, 1, 0}, {14, 1, 1, 0.3f},
        {15, 1, 1, 1},         {16, 0, 1, 0},    {-1, 0, 1, 0},    {-2147483647 - 1, 0, 1, 0},
    };
    for (auto r : rows) {
        rec::reset();
        setcolor(r.index);
        ASSERT_EQ(rec::ops(), "c");
        const rec::Call c = rec::calls[0];
        EXPECT_EQ(c.v[0], r.r) << r.index;
        EXPECT_EQ(c.v[1], r.g) << r.index;
        EXPECT_EQ(c.v[2], r.b) << r.index;
        EXPECT_EQ(c.v[3], 1.0f);
    }
}

// The raster position comes first and is followed by one character call per byte. An empty string
// records only the position.
TEST(Text, RasterPositionThenEveryByte) {
    rec::reset();
    render_string(100, 50, "L1");
    EXPECT_EQ(rec::ops(), "PCC");
    EXPECT_EQ(gl::font, GLUT_BITMAP_9_BY_15);
    ASSERT_EQ(rec::texts().size(), 1u);
    EXPECT_EQ(rec::texts()[0].x, 100);
    EXPECT_EQ(rec::texts()[0].y, 50);
    EXPECT_EQ(rec::texts()[0].s, "L1");

    rec::reset();
    render_string(3, 4, "");
    EXPECT_EQ(rec::ops(), "P");

    rec::reset();
    render_string(0, 0, "\x80\xff\x01 ");
    const auto chars = rec::only(gl::Char);
    ASSERT_EQ(chars.size(), 4u);
    // Bytes above 127 arrive as 128 and 255 and not as negative values, so each byte is passed as
    // unsigned.
    const int want[] = {128, 255, 1, 32};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(chars[n].v[0], want[n]);
}
