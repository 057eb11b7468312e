// The page's periodic orbits and allowed region: a family found beside the program and handed over, with its
// figures, its CSV as the orbits command prints it and its paths in canvas pixels, and the region a Jacobi
// constant forbids as runs of pixels.
#include "app/orbittext.h"
#include "app/page.h"
#include "model/model.h"
#include "model/orbits.h"
#include "raster/raster.h"
#include "state/plotstate.h"
#include <cfloat>
#include <cmath>
#include <cstring>

static orbit fam[maxorbits + 1]; // the family, then the orbit through a typed x0
static int nfam = 0;             // orbits of the family handed over by pgtakefamily
static bool typed = false;       // whether fam[maxorbits] holds an orbit
static int famp = 0;             // the family's point, 1-3
static double famf = 0;          // and mass fraction
static int famwhy = orbinput;    // why the family stopped

static double path[maxpath][2]; // the last path asked for, in canvas pixels
static int npath = 0;

struct run {
    short row, first, last; // pixel row and the first and last pixels of a run along it
};
static run runs[maxruns];
static int nruns = 0;

static bool isorbit(int i) { return (i >= 0 && i < nfam) || (i == maxorbits && typed); }

void *pgorbitroom() { return fam; }
int pgorbitbytes() { return static_cast<int>(sizeof(orbit)); }

int pgtakefamily(int p, double frac, int n, int why) {
    nfam = 0, typed = false, famwhy = orbinput;
    if (p < 1 || p > 3 || n < 0 || n > maxorbits || !(frac >= orbfmin && frac <= orbfmax)) return 0;
    nfam = n, famp = p, famf = frac, famwhy = why;
    return nfam;
}

int pgfamilywhy() { return famwhy; }

int pgtakeorbit(int why) {
    typed = why == orbnone;
    return why;
}

double pgorbit(int i, int c) {
    if (!isorbit(i)) return NAN;
    const orbit &o = fam[i];
    const double lmax = o.nu + std::sqrt(o.nu * o.nu - 1); // the larger root of l + 1/l = 2 nu
    // a body released at the start as the doubles hold it is off the orbit by their rounding, which grows by
    // lmax each period
    const double delta = DBL_EPSILON * std::fmax(std::fabs(o.x0), std::fabs(o.vy0));
    const double fig[] = {o.x0,
                          o.vy0,
                          o.t,
                          o.c,
                          o.nu,
                          o.x1,
                          o.t / std::log(lmax),
                          std::log(orbstrayed / delta) / std::log(lmax)};
    return c >= 0 && c < 8 ? fig[c] : NAN;
}

const char *pgorbitcsv(int i) {
    static char text[300];
    text[0] = 0;
    if (!isorbit(i)) return text;
    const int head = static_cast<int>(std::strlen(orbcsvhead));
    std::memcpy(text, orbcsvhead, head);
    text[head] = '\n';
    const int row = orbcsvrow(text + head + 1, static_cast<int>(sizeof text) - head - 2, famp, famf, fam[i]);
    text[head + 1 + row] = '\n';
    text[head + 2 + row] = 0;
    return text;
}

int pgorbitpath(int i, int n) {
    npath = 0;
    if (!isorbit(i) || n < 2 || n > maxpath) return 0;
    npath = orbpath(famf, fam[i], path, n);
    for (int k = 0; k < npath; ++k) path[k][0] = pixcol(path[k][0]), path[k][1] = pixrow(path[k][1]);
    return npath;
}

double pgpathx(int k) { return k >= 0 && k < npath ? path[k][0] : NAN; }
double pgpathy(int k) { return k >= 0 && k < npath ? path[k][1] : NAN; }

int pgregion(double c) {
    model_update();
    nruns = 0;
    int x0, y0, x1, y1;
    chg(xmin, ymax, x0, y0);
    chg(xmax, -ymax, x1, y1);
    const double u0 = -c / 2;
    for (int py = y0 + 1; py < y1; ++py) {
        const double y = worldy(py + 0.5);
        int start = -1; // first pixel of the run being found, or -1
        for (int px = x0 + 1; px <= x1; ++px) {
            const bool out = px < x1 && pot(worldx(px + 0.5), y) > u0;
            if (out && start < 0) start = px;
            if (out || start < 0) continue;
            if (nruns == maxruns) return nruns = 0, -1;
            runs[nruns++] =
                run{static_cast<short>(py), static_cast<short>(start), static_cast<short>(px - 1)};
            start = -1;
        }
    }
    return nruns;
}

int pgrun(int k, int e) {
    if (k < 0 || k >= nruns || e < 0 || e > 2) return -1;
    return e == 0 ? runs[k].row : e == 1 ? runs[k].first : runs[k].last;
}

double pgcritical(int i) {
    model_update();
    const double x[] = {xl1, xl2, xl3, xl4}, y[] = {0, 0, 0, yl4};
    return i >= 0 && i < 4 ? -2 * pot(x[i], y[i]) : NAN;
}
