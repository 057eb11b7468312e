// Entry point of the orbits command: the orbits of a collinear point's periodic family as CSV, one through
// a given x0 or the first N from the smallest outward. Exit status 0, 1 when the correction fails, 2 for
// anything asked that has no orbit (bad options too), with one line on standard error saying why.
#include "app/orbittext.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

constexpr int maxcount = 5000; // orbits one run may list
static orbit fam[maxcount];

static const char *usage = "usage: orbits.sh --f F --point L1|L2|L3 (--x0 X | --count N) [--step D]";

static int refuse(const char *why, const char *what = "") {
    std::fprintf(stderr, "orbits.sh: %s%s\n", why, what);
    return 2;
}

// The whole of text s as a finite double in v.
static bool number(const char *s, double &v) {
    char *end = nullptr;
    v = std::strtod(s, &end);
    return end != s && *end == 0 && std::isfinite(v);
}

int main(int argc, char **argv) {
    double frac = NAN, x0 = NAN, count = NAN, step = NAN;
    int p = 0;
    for (int i = 1; i < argc; i += 2) {
        const char *opt = argv[i], *val = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(opt, "-h") || !std::strcmp(opt, "--help")) return std::puts(usage), 0;
        if (!val) return refuse("a value is missing after ", opt);
        bool ok = true;
        if (!std::strcmp(opt, "--f")) {
            ok = number(val, frac) && frac >= orbfmin && frac <= orbfmax;
            if (!ok) return refuse("--f needs a mass fraction from 0.001 to 0.5, not ", val);
        } else if (!std::strcmp(opt, "--point")) {
            p = !std::strcmp(val, "L1") ? 1 : !std::strcmp(val, "L2") ? 2 : !std::strcmp(val, "L3") ? 3 : 0;
            if (!p) return refuse("--point needs L1, L2 or L3 (the collinear points), not ", val);
        } else if (!std::strcmp(opt, "--x0")) {
            if (!number(val, x0)) return refuse("--x0 needs a number, not ", val);
        } else if (!std::strcmp(opt, "--count")) {
            ok = number(val, count) && count == std::floor(count) && count >= 1 && count <= maxcount;
            if (!ok) return refuse("--count needs a whole number from 1 to 5000, not ", val);
        } else if (!std::strcmp(opt, "--step")) {
            if (!number(val, step) || !(step > 0)) return refuse("--step needs a number above 0, not ", val);
        } else {
            return refuse("unknown option ", opt);
        }
    }
    if (std::isnan(frac) || !p || std::isnan(x0) == std::isnan(count))
        return refuse("needs --f, --point and one of --x0 and --count; ", usage);
    if (std::isnan(step)) step = orbstep(frac, p);
    int n = 0, why = orbnone;
    if (!std::isnan(x0)) {
        why = orbitat(frac, p, x0, step, fam[0]);
        n = why == orbnone;
    } else {
        why = family(frac, p, step, fam, static_cast<int>(count), n);
    }
    if (n == 0 && why != orbnone) {
        std::fprintf(stderr, "orbits.sh: L%d at f %.17g: %s\n", p, frac, orbwhy(why));
        return why == orbfail ? 1 : 2;
    }
    std::puts(orbcsvhead);
    for (int i = 0; i < n; ++i) {
        char row[200];
        orbcsvrow(row, sizeof row, p, frac, fam[i]);
        std::puts(row);
    }
    if (why != orbnone) { // a list cut short: the rows found, then why it ends there
        std::fflush(stdout);
        std::fprintf(stderr, "orbits.sh: the L%d family at f %.17g ends after %d orbits: %s\n", p, frac, n,
                     orbwhy(why));
        return why == orbfail ? 1 : 2;
    }
    return 0;
}
