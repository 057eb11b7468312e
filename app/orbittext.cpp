// The periodic orbits as text, one format for the command and the page.
#include "app/orbittext.h"
#include <cstdio>

int orbcsvrow(char *buf, int n, int p, double frac, const orbit &o) {
    return std::snprintf(buf, n, "L%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", p, frac, o.x0, o.vy0, o.t, o.c,
                         o.nu);
}

const char *orbwhy(int reason) {
    switch (reason) {
    case orbnone: return "the orbit is there";
    case orbfail: return "the correction failed: no orbit of the family was found there";
    case orbm1: return "the family comes within 0.001 of M1 before there";
    case orbm2: return "the family comes within 0.001 of M2 before there";
    default:
        return "no orbit of that family: f must be 0.001-0.5, the point L1, L2 or L3, and x0 beyond the "
               "point (below it for L1 and L2, above it for L3)";
    }
}
