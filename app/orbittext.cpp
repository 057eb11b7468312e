// The periodic orbits and their tubes as text, one format for the command and the page.
#include "app/orbittext.h"
#include <cstdio>

// Each field is printed as %.17g, in the order of orbcsvhead: t is the period, c the Jacobi
// constant, nu the stability index, b and bz the in-plane and out-of-plane indices, and rmin the
// closest approach.
int orbcsvrow(char *buf, int n, int p, double frac, const orbit &o) {
    return std::snprintf(buf, n, "L%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", p, frac, o.x0,
                         o.vy0, o.t, o.c, o.nu, o.b, o.bz, o.rmin);
}

int orbbifrow(char *buf, int n, int p, double frac, const orbbif &b) {
    // The orbit row goes first, and the two extra columns are written at byte k, over its
    // terminator, so the line reads as orbbifhead.
    const int k = orbcsvrow(buf, n, p, frac, b.o);
    // An index of 0 prints as inplane and any other as outofplane; %g prints the passed value as 1
    // or -1.
    return k + std::snprintf(buf + k, n - k, ",%s,%g", b.index == 0 ? "inplane" : "outofplane", b.value);
}

const char *orbwhy(int reason) {
    switch (reason) {
    case orbnone: return "the orbit is there";
    case orbfail: return "the correction failed: no orbit of the family was found there";
    case orbm1: return "the family comes within 0.001 of M1 before there";
    case orbm2: return "the family comes within 0.001 of M2 before there";
    case orbfloor:
        return "the continuation's step fell to its floor (a millionth of the first) without finding the "
               "next orbit";
    // Any reason not named above gets this sentence about the request itself.
    default:
        return "no orbit of that family: f must be 0.001-0.5, the point L1, L2 or L3, and x0 beyond the "
               "point (below it for L1 and L2, above it for L3), short of the mass on that side";
    }
}

int tubecsvrow(char *buf, int n, const tubepoint &c) {
    return std::snprintf(buf, n, "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", c.x, c.y, c.vx, c.vy, c.t, c.phase);
}

const char *tubewhy(int reason) {
    switch (reason) {
    case tubeok: return "the tube is there";
    case tubeorbit: return "the correction failed: it was not found again";
    case tubeflat: return "no tube leaves it, for it is stable (no eigenvalue off the unit circle)";
    case tubecross: return "it crosses the section x = 1 - f itself, so its tubes have no first cut there";
    // Any reason not named above gets this sentence about the request itself.
    default: return "no tube of that orbit: the tubes are made for the orbits of L1 and L2, 1 to 1000 bodies";
    }
}

const char *tubestopwhy(int end) {
    switch (end) {
    case tubeplot: return "out of the plot";
    case tubem1: return "within 0.001 of M1";
    case tubem2: return "within 0.001 of M2";
    case tubelong: return "still on their way when their time was up";
    // This covers every end past tubelong, up to tubestep as tubeanswer counts them.
    default: return "where the step size collapsed";
    }
}
