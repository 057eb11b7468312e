// The page's questions, answered over the plot state and the model. Nothing here draws; the setters change
// the settings as the keys do and ask for a redraw. The moving bodies are answered in app/bodies.cpp.
#include "app/page.h"
#include "app/app.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "model/motion.h"
#include "plot/plot.h"
#include "raster/raster.h"
#include <GL/glut.h>
#include <cmath>
#include <cstdio>

double pgf() { return f; }
int pgview() { return cont == 1 ? 1 : 2; }
int pglabels() { return label; }

int pgsetf(double v) {
    // the test is written so that a NaN fails it
    if (!(v * 1000 + 0.5 >= 1 && v * 1000 + 0.5 < 501)) return 0;
    f = fstep(v);
    glutPostRedisplay();
    return 1;
}

int pgsetview(int v) {
    if (v != 1 && v != 2) return 0;
    cont = v;
    glutPostRedisplay();
    return 1;
}

int pgsetlabels(int on) {
    if (on != 0 && on != 1) return 0;
    label = on;
    glutPostRedisplay();
    return 1;
}

static char text[32];

const char *pgftext() {
    char buf[16];
    ftext(buf);
    std::snprintf(text, sizeof text, "%s", buf);
    return text;
}

const char *pgrow(int row) {
    if (row < 0 || row >= panelrows) return "";
    model_update();
    char buf[16];
    rowx(row, buf);
    std::snprintf(text, sizeof text, "%s", rowtempl(row));
    // the number is drawn over column 4 on; its blanks leave the template's glyphs in place
    for (int k = 0; buf[k] != 0; ++k)
        if (buf[k] != ' ') text[4 + k] = buf[k];
    return text;
}

double pgworldx(double px) { return worldx(px); }
double pgworldy(double py) { return worldy(py); }

int pgframe(int edge) {
    const frameedges e = plotframe();
    const int side[4] = {e.left, e.top, e.right, e.bottom};
    return edge >= 0 && edge < 4 ? side[edge] : 0;
}

int pginplot(double px, double py) {
    const frameedges e = plotframe();
    return px > e.left && px < e.right && py > e.top && py < e.bottom ? 1 : 0;
}

double pgpot(double x, double y) { return atmass(f, x, y) == endnone ? exactpot(f, x, y) : std::nan(""); }

int pglevels() {
    model_update();
    setlevel();
    return level;
}

// The table as pglevels (or the last frame) left it, not worked out again for every entry.
double pglevel(int n) { return n >= 0 && n < level ? fl[n] : 0; }
int pgpalette(int n) { return n >= 0 && n < level ? static_cast<int>(cl[n]) : 1; }

double pgrgb(int colour, int part) { return part >= 0 && part < 3 ? palettecolour(colour)[part] : 0; }

int pgreach(double x, double y, int n) {
    if (n < 0 || n >= level) return -1;
    return pot(x, y) <= fl[n] ? 1 : 0;
}

double pgjacobi(double u) { return -2 * u; }
