// The page's moving bodies: released at canvas pixels, moved by model/motion on the bodies' clock, their
// figures and zero-velocity curves answered over the plot state. Nothing here draws.
#include "app/page.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "model/motion.h"
#include "plot/plot.h"
#include "raster/raster.h"
#include <algorithm>
#include <cmath>

// The bodies by place, how many places have held one since the clear, the bodies' clock (the last t given to
// pgadvance) and each one's clock at release.
static body bodies[maxbodies];
static double born[maxbodies];
static int nbodies;
static double bodyclock;

static bool isbody(int i) { return i >= 0 && i < nbodies; }

// A place a release may take: one never used since the clear, or one whose body left the picture.
static bool isfree(int i) { return i >= nbodies || bodies[i].end == endfar; }

// The one release, in world units as the model takes them, into the lowest free place: the place, or -1.
static int start(double x, double y, double vx, double vy) {
    int i = 0;
    while (i < maxbodies && !isfree(i)) ++i;
    if (i == maxbodies) return -1;
    body b;
    release(b, f, x, y, vx, vy);
    if (b.end == endinput) return -1;
    bodies[i] = b;
    born[i] = bodyclock;
    nbodies = std::max(nbodies, i + 1);
    return i;
}

// A press on the canvas: its pixels turned into the world here, once.
int pgrelease(double px, double py, double dpx, double dpy) {
    if (pginplot(px, py) == 0) return -1;
    return start(worldx(px), worldy(py), dpx / scale, -dpy / scale);
}

// Typed numbers go to the model as typed; the pixel of (x, y) only says whether it lies inside the frame.
int pgreleaseat(double x, double y, double vx, double vy) {
    if (pginplot(pixcol(x), pixrow(y)) == 0) return -1;
    return start(x, y, vx, vy);
}

int pgbodies() { return nbodies; }

void pgclear() {
    nbodies = 0;
    bodyclock = 0;
}

void pgadvance(double t) {
    bodyclock = t;
    for (int i = 0; i < nbodies; ++i) {
        body &b = bodies[i];
        advance(b, t - born[i]);
        if (b.end == endnone && !(std::hypot(b.x, b.y) < rleave)) b.end = endfar;
    }
}

// A body released on a mass has no Jacobi constant: its path ended before it began.
static bool hasc(int i) {
    return isbody(i) && !(bodies[i].n == 0 && (bodies[i].end == endm1 || bodies[i].end == endm2));
}

double pgbodyx(int i) { return isbody(i) ? pixcol(bodies[i].x) : 0; }
double pgbodyy(int i) { return isbody(i) ? pixrow(bodies[i].y) : 0; }
double pgbodyt(int i) { return isbody(i) ? bodies[i].t : 0; }

double pgbodyjacobi(int i) {
    if (!isbody(i)) return 0;
    return hasc(i) ? jacobi(bodies[i]) : std::nan("");
}

double pgbodydrift(int i) {
    if (!isbody(i)) return 0;
    return hasc(i) ? drift(bodies[i]) : std::nan("");
}

int pgbodyend(int i) { return isbody(i) ? bodies[i].end : endinput; }
int pgbodymoving(int i) { return pgbodyend(i) == endnone ? 1 : 0; }
double pgbodysteps(int i) { return isbody(i) ? static_cast<double>(bodies[i].n) : 0; }

const char *pgbodystate(int i) {
    switch (pgbodyend(i)) {
    case endnone: return "moving";
    case endm1: return "ended at M1";
    case endm2: return "ended at M2";
    case endstep: return "ended: the step size collapsed";
    case endfar: return "left the picture";
    default: return "";
    }
}

// Room for one curve: a level inside the view crosses a few thousand cells at most, with their mirrors.
constexpr int maxsegs = 20000;
static pixseg segs[maxsegs];
static int nsegs;

int pgcurve(int i) {
    nsegs = 0;
    if (!hasc(i) || bodies[i].f != f) return 0;
    model_update();
    nsegs = std::min(curve(-bodies[i].c0 / 2, segs, maxsegs), maxsegs);
    return nsegs;
}

int pgcurveseg(int k, int end) {
    if (k < 0 || k >= nsegs) return 0;
    const pixseg &s = segs[k];
    const int ends[4] = {s.x0, s.y0, s.x1, s.y1};
    return end >= 0 && end < 4 ? ends[end] : 0;
}
