// Checks on the contour tracer's segments, made on every gline call it makes and once after each run.
#include "tracer_check.h"
#include "state/plotstate.h"
#include "plot/plot.h"
#include "fuzz_gl.h"
#include <cfloat>
#include <cmath>
#include <vector>

extern "C" void __real__Z5glineiiii(int x0, int y0, int x1, int y1);

double gdx, gdy;
static bool single;               // one cell step instead of a whole run
static int onej, onei;            // the cell of that step
static std::vector<int> segments; // gline calls of each cell and level, in walk order
static bool mirrored;             // the next gline call is the mirror of the one before it
static int last[4];

bool view(Input &in, unsigned kind) {
    if (kind == 1) {
        xmin = in.take<int8_t>() / 8.0, xmax = xmin + (in.take<uint8_t>() + 1) / 16.0;
        ymax = in.take<int8_t>() / 8.0, scale = in.take<uint16_t>() / 4.0;
        ixc = in.take<int16_t>(), iyc = in.take<int16_t>();
    } else if (kind == 2) {
        xmin = in.take<double>(), xmax = in.take<double>();
        ymax = in.take<double>(), scale = in.take<double>();
        ixc = in.take<int32_t>(), iyc = static_cast<int>(in.within(-(1LL << 29), 1LL << 29));
    }
    gdx = (xmax - xmin) / cellcols, gdy = ymax / cellrows;
    const double ends[] = {
        xmin, xmax, ymax, scale, cellcols * gdx + xmin, (cellcols - 1) * gdx + xmin + gdx, cellrows * gdy};
    for (double e : ends)
        if (!std::isfinite(e)) return false;
    return true;
}

void expect(long steps, bool one, int j, int i) {
    single = one, onej = j, onei = i;
    segments.assign(static_cast<size_t>(steps), 0);
    mirrored = false;
}

// Cell and level of the n-th colour setting.
static void where(long n, int &j, int &i, int &h) {
    if (single) {
        j = onej, i = onei, h = 0;
        return;
    }
    h = static_cast<int>(n % level), i = static_cast<int>(n / level % cellcols);
    j = static_cast<int>(n / level / cellcols);
}

// The corners of cell (j, i) less level h: lower-left, upper-left, lower-right, upper-right.
static void corners(int j, int i, int h, double v[4]) {
    v[0] = ff[j][i] - fl[h], v[1] = ff[j + 1][i] - fl[h];
    v[2] = ff[j][i + 1] - fl[h], v[3] = ff[j + 1][i + 1] - fl[h];
}

// Whether the signs alone decide the case: every corner finite and no product with the lower-left one 0.
static bool settled(const double v[4]) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(v[k])) return false;
    return v[0] * v[1] != 0 && v[0] * v[2] != 0 && v[0] * v[3] != 0;
}

// Whether every step times corner value, the numerator of each crossing, is finite and keeps its full
// precision: a subnormal product can carry a large relative error, and its crossing then leaves the edge.
static bool precise(const double v[4]) {
    for (int k = 0; k < 4; ++k)
        for (double p : {gdx * v[k], gdy * v[k]})
            if (!std::isfinite(p) || (p != 0 && std::fabs(p) < DBL_MIN)) return false;
    return true;
}

// Segments the signs call for: none when all corners share the lower-left's side, two when only the
// diagonal through the lower-left corner does, one otherwise.
static int wanted(const double v[4]) {
    const bool ul = (v[1] > 0) != (v[0] > 0), lr = (v[2] > 0) != (v[0] > 0), ur = (v[3] > 0) != (v[0] > 0);
    if (!ul && !lr && !ur) return 0;
    return ul && lr && !ur ? 2 : 1;
}

// The pixel interval a world interval maps to, with room for the last bits of the interpolation.
static bool span(double w0, double w1, double k, double c, double &lo, double &hi) {
    const double p0 = w0 * k + c, p1 = w1 * k + c;
    const double slack =
        2 + 16 * DBL_EPSILON * (std::fabs(k) * (std::fabs(w0) + std::fabs(w1)) + std::fabs(c));
    lo = std::fmin(p0, p1) - slack, hi = std::fmax(p0, p1) + slack;
    return std::isfinite(lo) && std::isfinite(hi);
}

// The pixel box of cell (j, i): columns b[0]..b[1], rows b[2]..b[3].
static bool box(int j, int i, double b[4]) {
    const double xi = i * gdx + xmin;
    return span(xi, xi + gdx, scale, ixc, b[0], b[1]) &&
           span(j * gdy, (j + 1) * gdy, -scale, iyc, b[2], b[3]);
}

extern "C" void __wrap__Z5glineiiii(int x0, int y0, int x1, int y1) {
    __real__Z5glineiiii(x0, y0, x1, y1);
    const long n = fgl::colours - 1; // colours so far: one per cell and level, in walk order
    need(n >= 0 && n < static_cast<long>(segments.size()), "each segment within a cell step");
    ++segments[static_cast<size_t>(n)];
    if (mirrored) {
        const long long m0 = 2LL * iyc - last[1], m1 = 2LL * iyc - last[3];
        need(x0 == last[0] && x1 == last[2] && y0 == m0 && y1 == m1, "each segment followed by its mirror");
        mirrored = false;
        return;
    }
    last[0] = x0, last[1] = y0, last[2] = x1, last[3] = y1, mirrored = true;
    int j, i, h;
    where(n, j, i, h);
    double v[4], b[4];
    corners(j, i, h, v);
    if (!settled(v) || !precise(v) || !box(j, i, b)) return;
    need(x0 >= b[0] && x0 <= b[1] && x1 >= b[0] && x1 <= b[1], "segment columns within the cell");
    need(y0 >= b[2] && y0 <= b[3] && y1 >= b[2] && y1 <= b[3], "segment rows within the cell");
}

void verify() {
    need(fgl::colours == static_cast<long>(segments.size()), "one colour per cell step");
    need(!mirrored, "the last segment has its mirror");
    need(!fgl::odd, "only GL_POINTS of size 1");
    for (const auto &[x, y] : fgl::pts)
        need(x >= 0 && x <= 799 && y >= 0 && y <= 599, "points on the canvas");
    // every settled cell step drew its segments, unless an interpolation could lose its precision or the
    // cell lies near the edge of what maps to an int
    for (long n = 0; n < fgl::colours; ++n) {
        int j, i, h;
        where(n, j, i, h);
        double v[4], b[4];
        corners(j, i, h, v);
        if (!settled(v)) continue;
        const int want = 2 * wanted(v), got = segments[static_cast<size_t>(n)];
        need(got <= want, "no more segments than the signs call for");
        const bool tame =
            precise(v) && box(j, i, b) && b[0] > -5e8 && b[1] < 5e8 && b[2] > -5e8 && b[3] < 5e8;
        if (tame) need(got == want, "as many segments as the signs call for");
    }
}
