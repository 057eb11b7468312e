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

static bool same(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// The whole of text s as a finite double in v.
static bool number(const char *s, double &v) {
    char *end = nullptr;
    v = std::strtod(s, &end);
    return end != s && *end == 0 && std::isfinite(v);
}

// The whole of text s as a whole number from 1 to maxcount in v.
static bool whole(const char *s, double &v) {
    return number(s, v) && v == std::floor(v) && v >= 1 && v <= maxcount;
}

// 1, 2 or 3 for the name of a collinear point, else 0.
static int point(const char *s) {
    for (int p = 1; p <= 3; ++p)
        if (s[0] == 'L' && s[1] == '0' + p && s[2] == 0) return p;
    return 0;
}

struct request {
    double frac = NAN;  // --f
    int p = 0;          // --point, 1-3
    double x0 = NAN;    // --x0, or NaN for a list
    double count = NAN; // --count, or NaN for one orbit
    double step = NAN;  // --step, or NaN for the family's usual step
};

static const char *unknown = "unknown option ";

// Takes option opt with its value val into r; nullptr when taken, else the start of the refusal, which
// names val (opt for an unknown option).
static const char *take(const char *opt, const char *val, request &r) {
    if (same(opt, "--f")) {
        const bool ok = number(val, r.frac) && r.frac >= orbfmin && r.frac <= orbfmax;
        return ok ? nullptr : "--f needs a mass fraction from 0.001 to 0.5, not ";
    }
    if (same(opt, "--point")) {
        r.p = point(val);
        return r.p != 0 ? nullptr : "--point needs L1, L2 or L3 (the collinear points), not ";
    }
    if (same(opt, "--x0")) return number(val, r.x0) ? nullptr : "--x0 needs a number, not ";
    if (same(opt, "--count"))
        return whole(val, r.count) ? nullptr : "--count needs a whole number from 1 to 5000, not ";
    if (same(opt, "--step"))
        return number(val, r.step) && r.step > 0 ? nullptr : "--step needs a number above 0, not ";
    return unknown;
}

// The orbits asked for, as CSV; a failure or a list cut short said in one line. The exit status.
static int answer(const request &r) {
    const double step = std::isnan(r.step) ? orbstep(r.frac, r.p) : r.step;
    int n = 0, why = orbnone;
    if (!std::isnan(r.x0) && std::fabs(r.x0 - orbpoint(r.frac, r.p)) / step > orbmaxsteps)
        return refuse("--step is too fine for that x0: more than a million steps from the point");
    if (!std::isnan(r.x0)) {
        why = orbitat(r.frac, r.p, r.x0, step, fam[0]);
        n = why == orbnone ? 1 : 0;
    } else {
        why = family(r.frac, r.p, step, fam, static_cast<int>(r.count), n);
    }
    if (n == 0 && why != orbnone) {
        std::fprintf(stderr, "orbits.sh: L%d at f %.17g: %s\n", r.p, r.frac, orbwhy(why));
        return why == orbfail ? 1 : 2;
    }
    std::puts(orbcsvhead);
    for (int i = 0; i < n; ++i) {
        char row[200];
        orbcsvrow(row, sizeof row, r.p, r.frac, fam[i]);
        std::puts(row);
    }
    if (why == orbnone) return 0;
    std::fflush(stdout); // the rows found, then why the list ends there
    std::fprintf(stderr, "orbits.sh: the L%d family at f %.17g ends after %d orbits: %s\n", r.p, r.frac, n,
                 orbwhy(why));
    return why == orbfail ? 1 : 2;
}

int main(int argc, char **argv) {
    request r;
    for (int i = 1; i < argc; i += 2) {
        const char *opt = argv[i], *val = i + 1 < argc ? argv[i + 1] : nullptr;
        if (same(opt, "-h") || same(opt, "--help")) return std::puts(usage) < 0 ? 1 : 0;
        if (val == nullptr) return refuse("a value is missing after ", opt);
        if (const char *why = take(opt, val, r)) return refuse(why, why == unknown ? opt : val);
    }
    if (std::isnan(r.frac) || r.p == 0 || std::isnan(r.x0) == std::isnan(r.count))
        return refuse("needs --f, --point and one of --x0 and --count; ", usage);
    return answer(r);
}
