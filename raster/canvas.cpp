// The pixel canvas: clear colour, the one-unit-per-pixel transform and the world-to-pixel mapping.
#include "raster/raster.h"
#include <GL/gl.h>

void init() {
    glClearColor(0, 0, 0, 1);
    glOrtho(0, 800, 600, 0, -1, 1);
}

void resize(int w, int h) {
    glViewport(0, 0, w, h);
    glLoadIdentity();
    // half-pixel offsets put integer vertices on pixel centres, so no point lands on a pixel edge
    glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1, 1);
}

void chg(double x, double y, int &px, int &py) {
    px = static_cast<int>(pixcol(x));
    py = static_cast<int>(pixrow(y));
}
