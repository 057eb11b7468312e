// The page's periodic orbits: a family found beside the program and handed over, with its figures, its CSV as
// the orbits command prints it and its paths in canvas pixels.
#include "app/orbittext.h"
#include "app/page.h"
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

int pgmaxorbits() { return maxorbits; }

const char *pgorbitreason(int why) { return orbwhy(why); }

int pgtakeorbit(int why) {
    typed = why == orbnone;
    return why;
}

double pgorbit(int i, int figure) {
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
    return figure >= 0 && figure < 8 ? fig[figure] : NAN;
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
