// The circle and ellipse rasteriser: integer midpoint circle, float ellipse. Sends GL points only.
#include "raster/raster.h"
#include <GL/gl.h>
#include <cmath>
#include <cstdint>

static void quad(int cx, int cy, int u, int v) {
    glBegin(GL_POINTS);
    glVertex2i(cx + u, cy + v);
    glVertex2i(cx - u, cy + v);
    glVertex2i(cx + u, cy - v);
    glVertex2i(cx - u, cy - v);
    glEnd();
}

static void circle(int cx, int cy, int r) {
    int16_t x = static_cast<int16_t>(r), y = 0, d = static_cast<int16_t>(r), xprev = x;
    for (;;) {
        // a diagonal group right after a step without x change would only touch the previous one's corners
        if (!(x == y && x == xprev)) {
            glBegin(GL_POINTS);
            glVertex2i(cx + x, cy + y);
            glVertex2i(cx - x, cy + y);
            glVertex2i(cx + x, cy - y);
            glVertex2i(cx - x, cy - y);
            glVertex2i(cx + y, cy + x);
            glVertex2i(cx - y, cy + x);
            glVertex2i(cx + y, cy - x);
            glVertex2i(cx - y, cy - x);
            glEnd();
        }
        d = static_cast<int16_t>(d - (2 * y + 1));
        int16_t xnew = x;
        if (d < 0) xnew = static_cast<int16_t>(x - 1), d = static_cast<int16_t>(d + 2 * xnew);
        y = static_cast<int16_t>(y + 1);
        if (y > xnew) return;
        xprev = x, x = xnew;
    }
}

// Truncated distance along one axis to where the outline's slope is +-1, kept inside the radius.
static int turn(float q, float s, int r) {
    const int n = static_cast<int>(static_cast<double>(q / s) + 0.4);
    return n >= r ? r - 1 : n;
}

static void ellipse(int cx, int cy, int rx, int ry) {
    const float fx = static_cast<float>(rx), fy = static_cast<float>(ry);
    const float a = fx * fx, b = fy * fy;
    const float s = static_cast<float>(std::sqrt(static_cast<double>(a + b)));
    const float h = 1 / ((fx + 1) * fx), l = 1 / ((fy + 1) * fy);
    const int jmax = turn(a, s, rx);
    for (int j = 0, m = ry; j <= jmax;) {
        if (static_cast<float>(j * j) * h + static_cast<float>(m * m) * l < 1)
            quad(cx, cy, j++, m);
        else
            --m;
    }
    const int kmax = turn(b, s, ry);
    for (int k = 0, m = rx; k <= kmax;) {
        if (static_cast<float>(m * m) * h + static_cast<float>(k * k) * l < 1)
            quad(cx, cy, m, k++);
        else
            --m;
    }
}

void gcircle(int cx, int cy, int rx, int ry) {
    // one unsigned comparison per radius refuses zero, negative and oversized radii alike
    if (static_cast<unsigned>(rx) - 1 > 9999 || static_cast<unsigned>(ry) - 1 > 9999) return;
    if (cx < -rx || cx > 799 + rx || cy < -ry || cy > 599 + ry) return;
    glPointSize(1.0);
    if (rx == ry)
        circle(cx, cy, rx);
    else
        ellipse(cx, cy, rx, ry);
}
