// The searches the page runs beside the program, in a worker: the orbits of model/orbits.h, exported from the
// program's WebAssembly as search_NAME. The worker instantiates that module a second time and calls only
// these, which need nothing the module imports. Only this file names the model's orbit functions for the
// page. An answer travels to the program as the orbits' own bytes (the same struct from the same module,
// copied into the room app/page.h offers) and the faint paths as canvas pixels, so the page never finds an
// orbit on its main thread.
#include "model/orbits.h"
#include "raster/raster.h"
#include "state/plotstate.h"
#include <emscripten/emscripten.h>

constexpr int most = 100;   // orbits of one answer: a family, or the one through a typed x0
constexpr int points = 200; // per faint path
static orbit found[most];
static int nfound = 0;     // orbits of the last answer
static int why = orbinput; // why the last search stopped
static double path[points][2];

extern "C" {
// Up to n orbits of Lp's family at mass fraction frac from the smallest outward at the usual step, as the
// orbits command lists them: how many were found.
EMSCRIPTEN_KEEPALIVE int search_family(double frac, int p, int n) {
    nfound = 0;
    why = n >= 1 && n <= most ? family(frac, p, orbstep(frac, p), found, n, nfound) : orbinput;
    return nfound;
}

// The orbit of Lp's family at frac through x0, as the orbits command finds it, as orbit 0: 1 when it is
// there.
EMSCRIPTEN_KEEPALIVE int search_orbitat(double frac, int p, double x0) {
    why = orbitat(frac, p, x0, orbstep(frac, p), found[0]);
    nfound = why == orbnone ? 1 : 0;
    return nfound;
}

// Why the last search stopped or found nothing (model/orbits.h's reasons; orbnone when it has them all).
EMSCRIPTEN_KEEPALIVE int search_why() { return why; }

// Where the orbits found lie in the module's memory, and the bytes of one.
EMSCRIPTEN_KEEPALIVE const orbit *search_orbits() { return found; }
EMSCRIPTEN_KEEPALIVE int search_orbitbytes() { return static_cast<int>(sizeof(orbit)); }

// Orbit i's path over one period as points (x, y) in canvas pixels of the closer view (z, cx, cy), each pair
// after the other from search_path's address: how many (points, or 0 when its path ends or i is no orbit of
// the last answer).
EMSCRIPTEN_KEEPALIVE int search_path(double frac, int i, double z, double cx, double cy) {
    if (i < 0 || i >= nfound) return 0;
    startstate();       // the picture's mapping to pixels
    setzoom(z, cx, cy); // the page's view; one it would refuse leaves the whole picture
    const int n = orbpath(frac, found[i], path, points);
    for (int k = 0; k < n; ++k) path[k][0] = pixcol(path[k][0]), path[k][1] = pixrow(path[k][1]);
    return n;
}
EMSCRIPTEN_KEEPALIVE const double *search_points() { return &path[0][0]; }
}
