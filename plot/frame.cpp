// The plot area of a frame: green frame with ticks, mass markers, Lagrangian points, then the contours
// and the frame once more on top of them. In a closer view the frame stays put, the ticks fall on round
// values of the shown range and only the markers inside the frame are drawn.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "raster/raster.h"
#include <GL/gl.h>
#include <cmath>

static int col(double x) { return static_cast<int>(pixcol(x)); }
static int row(double y) { return static_cast<int>(pixrow(y)); }

// The whole picture's pixels of the plot window, its view terms left out: in any closer view the frame keeps
// them to the pixel, which the view's own window, (xmin / zoom + zcx) and so on, might miss by rounding.
frameedges plotframe() {
    const int left = static_cast<int>(xmin * scale + ixc), right = static_cast<int>(xmax * scale + ixc);
    return {left, static_cast<int>(iyc - ymax * scale), right, static_cast<int>(iyc - -ymax * scale)};
}

static bool inside(int px, int py) {
    const frameedges e = plotframe();
    return px >= e.left && px <= e.right && py >= e.top && py <= e.bottom;
}

static void frame() {
    const frameedges e = plotframe();
    gline(e.left, e.top, e.right, e.top);
    gline(e.right, e.top, e.right, e.bottom);
    gline(e.right, e.bottom, e.left, e.bottom);
    gline(e.left, e.bottom, e.left, e.top);
}

// The whole picture's seven ticks a side, at sixths of the window.
static void eventicks() {
    const frameedges e = plotframe();
    const int x0 = e.left, x1 = e.right, y0 = e.top;
    for (int i = 0; i <= 6; ++i) {
        const int px = col((xmax - xmin) / 6.0 * i + xmin);
        gline(px, y0, px, y0 - 5);                     // top ticks point out of the frame
        gline(px, 2 * iyc - y0, px, 2 * iyc - y0 + 5); // and so do the bottom ones
    }
    for (int i = 0; i <= 6; ++i) {
        const int py = row(ymax / 3.0 * i - ymax);
        gline(x1, py, x1 - 5, py); // side ticks point into it
        gline(x0, py, x0 + 5, py);
    }
}

// 10^n, exact for n up to 22, as every power of ten to that one is a double.
static double tenpow(int n) {
    double p = 1;
    for (int k = 0; k < n; ++k) p *= 10;
    return p;
}

// A round step for a shown width w (3 at most): m (1, 2 or 5) over 10^n, so that five to ten steps span it.
struct roundstep {
    double m;
    int n;
};
static roundstep stepfor(double w) {
    int n = 1;
    while (n < 22 && w * tenpow(n) < 5) ++n; // w / 5 at or above 10^-n
    const double v = w * tenpow(n);
    return {v <= 10 ? 1.0 : v <= 20 ? 2.0 : 5.0, n};
}

// Tick k of a step: the double nearest k m / 10^n, as the number written out would give (k times the step
// would miss it by rounding), from whole numbers and an exact power of ten.
static double tickat(double k, roundstep s) { return k * s.m / tenpow(s.n); }

// A closer view's ticks, at the multiples of a round step that lie in the frame; top and bottom ones point
// out of it, side ones into it, as in the whole picture.
static void roundticks() {
    const frameedges e = plotframe();
    const roundstep s = stepfor((xmax - xmin) / zoom);
    const double x0 = xmin / zoom + zcx, x1 = xmax / zoom + zcx, y0 = zcy - ymax / zoom,
                 y1 = zcy + ymax / zoom;
    const double step = tickat(1, s);
    for (double k = std::ceil(x0 / step); tickat(k, s) <= x1; ++k) {
        const int px = col(tickat(k, s));
        if (px < e.left || px > e.right) continue;
        gline(px, e.top, px, e.top - 5);
        gline(px, e.bottom, px, e.bottom + 5);
    }
    for (double k = std::ceil(y0 / step); tickat(k, s) <= y1; ++k) {
        const int py = row(tickat(k, s));
        if (py < e.top || py > e.bottom) continue;
        gline(e.right, py, e.right - 5, py);
        gline(e.left, py, e.left + 5, py);
    }
}

static void ticks() {
    if (wholeview())
        eventicks();
    else
        roundticks();
}

static void plus(double x) {
    const int px = col(x), py = row(0);
    if (!inside(px, py)) return;
    gline(px - 4, py, px + 4, py);
    gline(px, py - 4, px, py + 4);
}

static void marker(int px, int py, const char *name) {
    if (!inside(px, py)) return; // a closer view shows only what lies in its frame
    gcircle(px, py, 1, 1);
    if (label == 1) render_string(px - 8, py - 5, name);
}

void lagrange() {
    setcolor(0);
    const int axis = row(0);
    marker(col(xl1), axis, "L1");
    marker(col(xl2), axis, "L2");
    marker(col(xl3), axis, "L3");
    const int px = col(xl4), py = row(yl4);
    marker(px, py, "L4");
    // mirrored row, so L5 sits exactly opposite L4; a view off the axis has no mirror row
    marker(px, onaxis() ? 2 * iyc - py : row(-yl4), "L5");
}

void contour() {
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    frame();
    ticks();
    plus(xa);
    plus(xb);
    lagrange();
    setlevel();
    drwcont();
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    frame(); // last, so no contour point covers it
}
