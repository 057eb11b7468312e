// The integer line rasteriser. Sends GL points only and keeps no state.
#include "raster/raster.h"
#include <GL/gl.h>
#include <cstdint>

static bool oncanvas(int x, int y) { return x >= 0 && x <= 799 && y >= 0 && y <= 599; }

// Steps along the major axis from (u, v) to u == uend, moving the minor coordinate by s whenever the
// error term runs out; xmajor says which of u and v is x, so one loop serves both axes.
template <bool xmajor> static void walk(int u, int v, int uend, int s, int16_t du, int16_t dv) {
    int16_t err = static_cast<int16_t>(du >> 1);
    for (;;) {
        const int x = xmajor ? u : v, y = xmajor ? v : u;
        if (oncanvas(x, y)) glVertex2i(x, y);
        if (++u > uend) return;
        err = static_cast<int16_t>(err - dv);
        if (err < 0) err = static_cast<int16_t>(err + du), v += s;
    }
}

// Both ends beyond the same edge of the canvas, so no point of the line can show.
static bool beyond(int x0, int y0, int x1, int y1) {
    return (x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > 799 && x1 > 799) || (y0 > 599 && y1 > 599);
}

// Vertical and horizontal lines skip the error term and are clipped to the canvas as ranges.
static void column(int x, int ylo, int yhi) {
    const int yend = yhi < 599 ? yhi : 599;
    for (int y = ylo > 0 ? ylo : 0; y <= yend; ++y) glVertex2i(x, y);
}

static void across(int y, int xlo, int xhi) {
    const int xend = xhi < 799 ? xhi : 799;
    for (int x = xlo > 0 ? xlo : 0; x <= xend; ++x) glVertex2i(x, y);
}

void gline(int x0, int y0, int x1, int y1) {
    if (beyond(x0, y0, x1, y1)) return;
    const int xlo = x0 < x1 ? x0 : x1, xhi = x0 < x1 ? x1 : x0;
    const int ylo = y0 < y1 ? y0 : y1, yhi = y0 < y1 ? y1 : y0;
    // spans beyond 16 bits would wrap the error term; no caller comes near them, so such lines are refused
    const unsigned long long ux = static_cast<unsigned>(xhi) - static_cast<unsigned>(xlo);
    const unsigned long long uy = static_cast<unsigned>(yhi) - static_cast<unsigned>(ylo);
    if (ux > 32767 || uy > 32767) return;
    const int16_t dx = static_cast<int16_t>(ux), dy = static_cast<int16_t>(uy);
    glPointSize(1.0);
    glBegin(GL_POINTS);
    if (dx == 0) {
        column(x0, ylo, yhi);
    } else if (dy == 0) {
        across(y0, xlo, xhi);
    } else if (dx > dy) {
        const bool first = x0 <= x1; // start at the smaller x
        const int sy = first ? y0 : y1, ey = first ? y1 : y0;
        walk<true>(xlo, sy, xhi, ey > sy ? 1 : -1, dx, dy);
    } else {
        const bool first = y0 <= y1; // start at the smaller y
        const int sx = first ? x0 : x1, ex = first ? x1 : x0;
        walk<false>(ylo, sx, yhi, ex > sx ? 1 : -1, dy, dx);
    }
    glEnd();
}
