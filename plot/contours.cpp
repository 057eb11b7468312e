// The equipotential tracer: potential samples on a 241 x 121 grid of the upper half plane, contour segments
// by linear interpolation in each cell, each drawn with its pixel mirror in the lower half.
#include "plot/plot.h"
#include "app/plotstate.h"
#include "model/model.h"
#include "raster/raster.h"
#include <algorithm>

// Only pixels well inside int range pass, so the mirror row and gline's spans cannot overflow.
static bool mappable(double p) { return p > -1e9 && p < 1e9; }

void line2(double x0, double y0, double x1, double y1) {
    const double u0 = x0 * scale + ixc, v0 = iyc - y0 * scale;
    const double u1 = x1 * scale + ixc, v1 = iyc - y1 * scale;
    // a corner exactly on the level can give a crossing off its edge or 0/0; such a segment is skipped
    if (!(mappable(u0) && mappable(v0) && mappable(u1) && mappable(v1))) return;
    const int px0 = static_cast<int>(u0), py0 = static_cast<int>(v0);
    const int px1 = static_cast<int>(u1), py1 = static_cast<int>(v1);
    gline(px0, py0, px1, py1);
    // mirror the pixel row, not -y, so both halves match exactly
    gline(px0, 2 * iyc - py0, px1, 2 * iyc - py1);
}

static void sample(int row, double y, double dx) {
    for (int i = 0; i <= 240; ++i) ff[row][i] = pot(i * dx + xmin, y);
}

// The segments of one level in one cell; a, b, c, d are the lower-left, upper-left, lower-right and
// upper-right corners less the level.
static void cell(double a, double b, double c, double d, double xi, double xr, double yj, double yt,
                 double dx, double dy) {
    const double ac = a * c, ad = a * d, ab = a * b;
    if (ac > 0 && ad > 0 && ab > 0) return;
    if (ac >= 0) {
        if (ad >= 0)
            line2(xi + dx * b / (b - d), yt, xi, yj + dy * a / (a - b)); // top -> left
        else if (ab >= 0)
            line2(xi + dx * b / (b - d), yt, xr, yj + dy * c / (c - d)); // top -> right
        else
            line2(xi, yj + dy * a / (a - b), xr, yj + dy * c / (c - d)); // left -> right
    } else if (ad < 0) {
        if (ab >= 0)
            line2(xi + dx * a / (a - c), yj, xi + dx * b / (b - d), yt); // bottom -> top
        else
            line2(xi + dx * a / (a - c), yj, xi, yj + dy * a / (a - b)); // bottom -> left
    } else if (ab >= 0) {
        line2(xi + dx * a / (a - c), yj, xr, yj + dy * c / (c - d)); // bottom -> right
    } else {
        // saddle: opposite edges are joined, so the two segments cross in an X
        line2(xi + dx * a / (a - c), yj, xi + dx * b / (b - d), yt);
        line2(xi, yj + dy * a / (a - b), xr, yj + dy * c / (c - d));
    }
}

// Level h in a cell with corner samples a (lower left), b (upper left), c (lower right), d (upper right).
static void trace(int h, double a, double b, double c, double d, double xi, double xr, double yj, double yt,
                  double dx, double dy) {
    const double v = fl[h];
    cell(a - v, b - v, c - v, d - v, xi, xr, yj, yt, dx, dy);
}

void cellstep(int j, int i, int h, double dx, double dy) {
    const double xi = i * dx + xmin, xr = xi + dx; // x_i + dx, not (i + 1) * dx + xmin
    setcolor(static_cast<int>(cl[h]));             // every level of every cell, drawn or not
    trace(h, ff[j][i], ff[j + 1][i], ff[j][i + 1], ff[j + 1][i + 1], xi, xr, j * dy, (j + 1) * dy, dx, dy);
}

// Every level in one cell, in table order, as cellstep draws it. Corners at or below -1 (in practice all of
// them: the potential never exceeds -1.375) differ from any level by 2^-53 or more, so a level outside their
// range makes the three products of cell positive and draws nothing; that is known here without them.
static void levels(double a, double b, double c, double d, double xi, double xr, double yj, double yt,
                   double dx, double dy) {
    const bool bounded = a <= -1 && b <= -1 && c <= -1 && d <= -1; // false for NaN too
    const double lowest = std::min(std::min(a, b), std::min(c, d));
    const double highest = std::max(std::max(a, b), std::max(c, d));
    for (int h = 0; h < level; ++h) {
        setcolor(static_cast<int>(cl[h])); // every level of every cell, drawn or not
        if (!(bounded && (fl[h] < lowest || fl[h] > highest))) trace(h, a, b, c, d, xi, xr, yj, yt, dx, dy);
    }
}

int drwcont() {
    const double dx = (xmax - xmin) / 240.0, dy = ymax / 120.0;
    sample(0, 0.0, dx);
    for (int j = 0; j < 120; ++j) {
        const double yj = j * dy, yt = (j + 1) * dy;
        sample(j + 1, yt, dx); // each row once, just before the cells below it
        const double *lo = ff[j], *hi = ff[j + 1];
        for (int i = 0; i < 240; ++i) {
            // cellstep's work, with what does not depend on the level done once per cell instead of per level
            const double xi = i * dx + xmin, xr = xi + dx;
            levels(lo[i], hi[i], lo[i + 1], hi[i + 1], xi, xr, yj, yt, dx, dy);
        }
    }
    return 0;
}
