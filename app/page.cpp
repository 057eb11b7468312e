// The page's questions, answered over the plot state and the model. Nothing here draws; the setters change
// the settings as the keys do and ask for a redraw.
#include "app/page.h"
#include "app/app.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "model/motion.h"
#include "plot/plot.h"
#include "raster/raster.h"
#include <GL/glut.h>
#include <algorithm>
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

const char *pgrow(int i) {
    if (i < 0 || i >= panelrows) return "";
    model_update();
    char buf[16];
    rowx(i, buf);
    std::snprintf(text, sizeof text, "%s", rowtempl(i));
    // the number is drawn over column 4 on; its blanks leave the template's glyphs in place
    for (int k = 0; buf[k] != 0; ++k)
        if (buf[k] != ' ') text[4 + k] = buf[k];
    return text;
}

double pgworldx(double px) { return (px - ixc) / scale; }
double pgworldy(double py) { return (iyc - py) / scale; }

int pginplot(double px, double py) {
    int x0, y0, x1, y1;
    chg(xmin, ymax, x0, y0);
    chg(xmax, -ymax, x1, y1);
    return px > x0 && px < x1 && py > y0 && py < y1 ? 1 : 0;
}

double pgpot(double x, double y) {
    model_update();
    return pot(x, y);
}

int pglevels() {
    model_update();
    setlevel();
    return level;
}

// The table as pglevels (or the last frame) left it, not worked out again for every entry.
double pglevel(int i) { return i >= 0 && i < level ? fl[i] : 0; }
int pgcolour(int i) { return i >= 0 && i < level ? static_cast<int>(cl[i]) : 1; }

double pgrgb(int k, int c) { return c >= 0 && c < 3 ? palettecolour(k)[c] : 0; }

int pgreach(double x, double y, int i) {
    if (i < 0 || i >= pglevels()) return -1;
    return pot(x, y) <= fl[i] ? 1 : 0;
}

double pgjacobi(double u) { return -2 * u; }
// The bodies in release order, the clock of the bodies (the last t given to pgadvance) and each one's clock
// at release.
static body bodies[maxbodies];
static double born[maxbodies];
static int nbodies;
static double bodyclock;

int pgrelease(double px, double py, double dpx, double dpy) {
    if (nbodies == maxbodies || pginplot(px, py) == 0) return -1;
    body &b = bodies[nbodies];
    release(b, f, pgworldx(px), pgworldy(py), dpx / scale, -dpy / scale);
    if (b.end == endinput) return -1;
    born[nbodies] = bodyclock;
    return nbodies++;
}

int pgreleaseat(double x, double y, double vx, double vy) {
    return pgrelease(x * scale + ixc, iyc - y * scale, vx * scale, -vy * scale);
}

int pgbodies() { return nbodies; }

void pgclear() {
    nbodies = 0;
    bodyclock = 0;
}

void pgadvance(double t) {
    bodyclock = t;
    for (int i = 0; i < nbodies; ++i) advance(bodies[i], t - born[i]);
}

static bool isbody(int i) { return i >= 0 && i < nbodies; }

double pgbodyx(int i) { return isbody(i) ? bodies[i].x * scale + ixc : 0; }
double pgbodyy(int i) { return isbody(i) ? iyc - bodies[i].y * scale : 0; }
double pgbodyt(int i) { return isbody(i) ? bodies[i].t : 0; }
double pgbodyc(int i) { return isbody(i) ? jacobi(bodies[i]) : 0; }
double pgbodydrift(int i) { return isbody(i) ? drift(bodies[i]) : 0; }
int pgbodyend(int i) { return isbody(i) ? bodies[i].end : endinput; }
double pgbodysteps(int i) { return isbody(i) ? static_cast<double>(bodies[i].n) : 0; }

// Room for one curve: a level inside the view crosses a few thousand cells at most, with their mirrors.
constexpr int maxsegs = 20000;
static pixseg segs[maxsegs];
static int nsegs;

int pgcurve(int i) {
    nsegs = 0;
    if (!isbody(i) || bodies[i].f != f) return 0;
    model_update();
    nsegs = std::min(curve(-bodies[i].c0 / 2, segs, maxsegs), maxsegs);
    return nsegs;
}

int pgseg(int k, int c) {
    if (k < 0 || k >= nsegs) return 0;
    const pixseg &s = segs[k];
    const int ends[4] = {s.x0, s.y0, s.x1, s.y1};
    return c >= 0 && c < 4 ? ends[c] : 0;
}
