// The plot area of a frame: green frame with ticks, mass markers, Lagrangian points, then the contours
// and the frame once more on top of them.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "raster/raster.h"
#include <GL/gl.h>

static int col(double x) { return static_cast<int>(pixcol(x)); }
static int row(double y) { return static_cast<int>(pixrow(y)); }

frameedges plotframe() { return {col(xmin), row(ymax), col(xmax), row(-ymax)}; }

static void frame() {
    const frameedges e = plotframe();
    gline(e.left, e.top, e.right, e.top);
    gline(e.right, e.top, e.right, e.bottom);
    gline(e.right, e.bottom, e.left, e.bottom);
    gline(e.left, e.bottom, e.left, e.top);
}

static void ticks() {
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

static void plus(double x) {
    const int px = col(x), py = iyc;
    gline(px - 4, py, px + 4, py);
    gline(px, py - 4, px, py + 4);
}

static void marker(int px, int py, const char *name) {
    gcircle(px, py, 1, 1);
    if (label == 1) render_string(px - 8, py - 5, name);
}

void lagrange() {
    setcolor(0);
    marker(col(xl1), iyc, "L1");
    marker(col(xl2), iyc, "L2");
    marker(col(xl3), iyc, "L3");
    const int px = col(xl4), py = row(yl4);
    marker(px, py, "L4");
    marker(px, 2 * iyc - py, "L5"); // mirrored row, so L5 sits exactly opposite L4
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
