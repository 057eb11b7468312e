// Fuzzes gcircle with any four ints: refused figures send nothing; circles send exactly the groups of an
// exact-integer midpoint reference; ellipses send well-formed groups on the outermost pixels inside the
// outline.
#include "fuzz_gl.h"
#include "fuzz_input.h"
#include "raster/raster.h"
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<int, int>>;

// The circle's groups from the invariant d = r^2 - x^2 - y^2 + x, in 64-bit integers rather than 16 bits.
static Points circle(long long cx, long long cy, long long r) {
    Points p;
    auto put = [&](long long x, long long y) { p.emplace_back(static_cast<int>(x), static_cast<int>(y)); };
    for (long long x = r, y = 0, xprev = r;;) {
        if (!(x == y && x == xprev)) {
            put(cx + x, cy + y), put(cx - x, cy + y), put(cx + x, cy - y), put(cx - x, cy - y);
            put(cx + y, cy + x), put(cx - y, cy + x), put(cx + y, cy - x), put(cx - y, cy - x);
        }
        const long long xnew = x * x - x + (y + 1) * (y + 1) > r * r ? x - 1 : x;
        if (++y > xnew) return p;
        xprev = x, x = xnew;
    }
}

struct Outline {
    float h, l; // 1 / ((rx + 1) rx) and 1 / ((ry + 1) ry)
    bool inside(long long j, long long m) const {
        return static_cast<float>(j * j) * h + static_cast<float>(m * m) * l < 1;
    }
};

// Where the outline's slope is +-1 along one axis, truncated and kept below the radius.
static long long turn(float q, float s, long long r) {
    const long long n = static_cast<long long>(static_cast<double>(q / s) + 0.4);
    return n >= r ? r - 1 : n;
}

// Each group is (cx +- u, cy +- v) in the order ++, -+, +-, --; returns u and v.
static std::pair<long long, long long> group(const Points &p, size_t g, long long cx, long long cy) {
    const long long u = p[4 * g].first - cx, v = p[4 * g].second - cy;
    const Points want = {{cx + u, cy + v}, {cx - u, cy + v}, {cx + u, cy - v}, {cx - u, cy - v}};
    need(Points(p.begin() + 4 * g, p.begin() + 4 * g + 4) == want, "an ellipse group mirrors one pixel");
    return {u, v};
}

// Region 1 walks the columns j = 0..jmax above and below the centre, region 2 the rows k = 0..kmax beside
// it; every group holds the outermost pixel of its column or row that lies inside the outline.
static void ellipse(const Points &p, long long cx, long long cy, long long rx, long long ry) {
    const float fx = static_cast<float>(rx), fy = static_cast<float>(ry), a = fx * fx, b = fy * fy;
    const float s = static_cast<float>(std::sqrt(static_cast<double>(a + b)));
    const Outline o{1 / ((fx + 1) * fx), 1 / ((fy + 1) * fy)};
    const long long jmax = turn(a, s, rx), kmax = turn(b, s, ry);
    need(p.size() == 4 * static_cast<size_t>(jmax + 1 + kmax + 1), "one group per column and per row");
    for (long long j = 0, last = ry; j <= jmax; ++j) {
        const auto [u, m] = group(p, static_cast<size_t>(j), cx, cy);
        need(u == j && m >= 0 && m <= last, "region 1 steps along the columns, never up");
        need(o.inside(j, m) && (m == ry || !o.inside(j, m + 1)), "region 1 keeps the outermost inside pixel");
        last = m;
    }
    for (long long k = 0, last = rx; k <= kmax; ++k) {
        const auto [m, v] = group(p, static_cast<size_t>(jmax + 1 + k), cx, cy);
        need(v == k && m >= 0 && m <= last, "region 2 steps along the rows, never outward");
        need(o.inside(m, k) && (m == rx || !o.inside(m + 1, k)), "region 2 keeps the outermost inside pixel");
        last = m;
    }
}

// The first byte picks how the four ints are read: as they come, or folded into ranges where figures are
// drawn; radii stay small in most modes so that each input runs quickly.
static void read(Input &in, long long &cx, long long &cy, long long &rx, long long &ry) {
    switch (in.take<uint8_t>() % 4) {
    case 1:
        cx = in.within(-200, 1000), cy = in.within(-200, 800), rx = in.within(-2, 60), ry = in.within(-2, 60);
        return;
    case 2:
        cx = in.within(-20000, 20000), cy = in.within(-20000, 20000);
        rx = in.within(-5, 10005), ry = in.within(-5, 10005);
        return;
    case 3: cx = in.within(-100, 900), cy = in.within(-100, 700), rx = ry = in.within(-2, 2000); return;
    default:
        cx = in.take<int32_t>(), cy = in.take<int32_t>(), rx = in.take<int32_t>(), ry = in.take<int32_t>();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in{data, size};
    long long cx, cy, rx, ry;
    read(in, cx, cy, rx, ry);
    fgl::reset();
    gcircle(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(rx), static_cast<int>(ry));
    need(!fgl::odd, "only GL_POINTS of size 1");
    const std::string &ops = fgl::ops;
    const bool refused = rx < 1 || rx > 10000 || ry < 1 || ry > 10000 || cx + rx < 0 || cx - rx > 799 ||
                         cy + ry < 0 || cy - ry > 599;
    if (refused) {
        need(ops.empty(), "a refused figure sends nothing");
        return 0;
    }
    const std::string each = rx == ry ? "BVVVVVVVVE" : "BVVVVE";
    need(ops.size() > 1 && ops[0] == 'S' && (ops.size() - 1) % each.size() == 0, "point size, then groups");
    for (size_t i = 1; i < ops.size(); i += each.size())
        need(ops.compare(i, each.size(), each) == 0, "each group within its own begin and end");
    if (rx == ry)
        need(fgl::pts == circle(cx, cy, rx), "the groups of the exact midpoint circle");
    else
        ellipse(fgl::pts, cx, cy, rx, ry);
    return 0;
}
