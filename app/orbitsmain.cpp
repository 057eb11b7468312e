// Entry point of the orbits command: the orbits of a collinear point's periodic family as CSV, those through
// a given x0, the first N from the smallest along the family, or its bifurcation orbits; or where a tube of
// the orbit through x0 meets the section through M2. Exit status 0; 1 when the continuation fails or the
// table cannot be written whole; 2 for anything asked that has no orbit (bad options too); then one line on
// standard error says why.
#include "app/orbittext.h"
#include "model/force.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

constexpr int maxcount = 5000; // orbits one run may list
constexpr int maxbif = 100;    // bifurcation orbits one run may list
static orbit fam[maxcount];
static orbbif bif[maxbif];

static const char *usage = "usage: orbits.sh --f F --point L1|L2|L3 (--x0 X | --count N | --bifurcations) "
                           "[--step D] [--manifold unstable|stable --branch inner|outer [--points N]]";

static const char *me = "tidalscope-orbits: ";
constexpr int quoted = 40; // characters of a typed text a message quotes at the most

// The byte at which character k (from 0) of UTF-8 text s starts, or its end when s is shorter.
static int at(const char *s, int k) {
    int n = 0;
    for (; s[n] != 0; ++n)
        if ((static_cast<unsigned char>(s[n]) & 0xC0) != 0x80 && k-- == 0) break;
    return n;
}

// Typed text s in double quotes, cut short with an ellipsis after 39 characters, so that a message stays one
// short line whatever was typed.
static void quote(const char *s) {
    if (s[at(s, quoted)] == 0)
        std::fprintf(stderr, "\"%s\"", s);
    else
        std::fprintf(stderr, "\"%.*s\u2026\"", at(s, quoted - 1), s);
}

// Refusal why, typed text quoted (none when null), then after: status 2.
static int refuse(const char *why, const char *typed = nullptr, const char *after = "") {
    std::fprintf(stderr, "%s%s", me, why);
    if (typed != nullptr) quote(typed);
    std::fprintf(stderr, "%s\n", after);
    return 2;
}

// Line s and its newline on standard output; false when it could not be written.
static bool line(const char *s) { return std::puts(s) >= 0; }

// What could not be written (the table, the usage), and why, as the last failed write left it in errno:
// status 1, so that no script keeps a table cut short as whole.
static int unwritten(const char *what) {
    std::fprintf(stderr, "%scannot write %s: %s\n", me, what, std::strerror(errno));
    return 1;
}

static bool same(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// Digits from s on: past them.
static const char *digits(const char *s) {
    while (*s >= '0' && *s <= '9') ++s;
    return s;
}

// Whether s is a plain decimal number: a sign, digits with at most one point among them, an exponent
// (-0.5, .25, 3., 1e-4). strtod also takes blanks before it, hex, inf and nan, which no one means here.
static bool decimal(const char *s) {
    if (*s == '-' || *s == '+') ++s;
    const char *p = digits(s);
    bool some = p != s;
    if (*p == '.') {
        const char *q = digits(p + 1);
        some = some || q != p + 1;
        p = q;
    }
    if (some && (*p == 'e' || *p == 'E')) {
        const char *e = p[1] == '-' || p[1] == '+' ? p + 2 : p + 1;
        p = digits(e) == e ? p : digits(e);
    }
    return some && *p == 0;
}

// The whole of text s, a plain decimal number, as a finite double in v.
static bool number(const char *s, double &v) {
    if (!decimal(s)) return false;
    v = std::strtod(s, nullptr);
    return std::isfinite(v);
}

// The whole of text s, digits only, as a whole number from 1 to maxcount in v.
static bool whole(const char *s, int &v) {
    double d = 0;
    if (!(*s != 0 && *digits(s) == 0 && number(s, d) && d >= 1 && d <= maxcount)) return false;
    v = static_cast<int>(d);
    return true;
}

// 1, 2 or 3 for the name of a collinear point, else 0.
static int point(const char *s) {
    for (int p = 1; p <= 3; ++p)
        if (s[0] == 'L' && s[1] == '0' + p && s[2] == 0) return p;
    return 0;
}

struct request {
    double frac = NAN; // --f
    int p = 0;         // --point, 1-3
    double x0 = NAN;   // --x0, or NaN
    int count = 0;     // --count, or 0
    bool bif = false;  // --bifurcations
    double step = NAN; // --step, or NaN for the family's usual step
    int kind = -1;     // --manifold: tubeunstable or tubestable, or -1 for the orbits themselves
    int branch = -1;   // --branch: tubeinner or tubeouter, or -1
    int points = 0;    // --points, or 0 for 100
};

static const char *unknown = "unknown option ";

// The tube's options, as take below: --manifold, --branch and --points.
static const char *taketube(const char *opt, const char *val, request &r) {
    if (same(opt, "--manifold")) {
        r.kind = same(val, "unstable") ? tubeunstable : same(val, "stable") ? tubestable : -1;
        return r.kind != -1 ? nullptr : "--manifold needs unstable or stable, not ";
    }
    if (same(opt, "--branch")) {
        r.branch = same(val, "inner") ? tubeinner : same(val, "outer") ? tubeouter : -1;
        return r.branch != -1 ? nullptr : "--branch needs inner (towards M2) or outer, not ";
    }
    if (same(opt, "--points")) {
        const bool ok = whole(val, r.points) && r.points <= tubemaxpoints;
        return ok ? nullptr : "--points needs a whole number from 1 to 1000, not ";
    }
    return unknown;
}

// What a tube asked for lacks or has too much of, or nullptr when it is whole (or none is asked for).
static const char *tubeclash(const request &r) {
    if (r.kind == -1)
        return r.branch == -1 && r.points == 0 ? nullptr : "--branch and --points go with --manifold";
    if (r.branch == -1) return "--manifold needs --branch inner or outer";
    if (std::isnan(r.x0))
        return "--manifold takes the one orbit through --x0, not a list (--count, --bifurcations)";
    if (r.p == 3) return "--manifold: the tubes are made for the orbits of L1 and L2, not L3";
    return nullptr;
}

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
    if (same(opt, "--x0")) return number(val, r.x0) ? nullptr : "--x0 needs a decimal number, not ";
    if (same(opt, "--count"))
        return whole(val, r.count) ? nullptr : "--count needs a whole number from 1 to 5000, not ";
    if (same(opt, "--step"))
        return number(val, r.step) && r.step > 0 ? nullptr : "--step needs a decimal number above 0, not ";
    return taketube(opt, val, r);
}

// Where the bodies of the tube asked for, of orbit o, meet the section, as CSV; how many stop short of it
// and why, in a line. The exit status.
static int tubeanswer(const request &r, const orbit &o) {
    static tubepoint pt[tubemaxpoints];
    const int n = r.points == 0 ? 100 : r.points;
    const int why = tube(r.frac, r.p, o, r.kind, r.branch, pt, n);
    if (why != tubeok) {
        std::fprintf(stderr, "%sthe L%d orbit through x0 %.17g at f %.17g: %s\n", me, r.p, o.x0, r.frac,
                     tubewhy(why));
        return why == tubeorbit ? 1 : 2;
    }
    if (!line(tubecsvhead)) return unwritten("the table");
    int stops[tubestep + 1] = {}, cut = 0;
    for (int i = 0; i < n; ++i) {
        ++stops[pt[i].end];
        if (pt[i].end != tubecut) continue;
        char row[200];
        tubecsvrow(row, sizeof row, pt[i]);
        if (!line(row)) return unwritten("the table");
        ++cut;
    }
    if (std::fflush(stdout) != 0) return unwritten("the table");
    if (cut == n) return 0;
    std::fprintf(stderr, "%s%d of %d bodies stop short of the section:", me, n - cut, n);
    const char *sep = "";
    for (int e = tubeplot; e <= tubestep; ++e) {
        if (stops[e] == 0) continue;
        std::fprintf(stderr, "%s %d %s", sep, stops[e], tubestopwhy(e));
        sep = ",";
    }
    std::fprintf(stderr, "\n");
    return 0;
}

// The distance from Lp to the mass on the side of its first orbits, which the first step must stay short of.
static double room(double mu, int p) {
    const double xl = orbpoint(mu, p);
    return p == 2 ? xl - xm2(mu) : p == 1 ? xl - xm1(mu) : xm1(mu) - xl;
}

// The exit status of a request that ended for reason why.
static int status(int why) { return why == orbfail || why == orbfloor ? 1 : 2; }

// The rows of orbits o[0..n) (or of bifurcation orbits b[0..n) when b is given), then why the list ends if
// it ends short (why not orbnone); every write checked. The exit status.
static int table(const request &r, const orbit o[], const orbbif b[], int n, int why) {
    if (!line(b != nullptr ? orbbifhead : orbcsvhead)) return unwritten("the table");
    for (int i = 0; i < n; ++i) {
        char row[300];
        if (b != nullptr)
            orbbifrow(row, sizeof row, r.p, r.frac, b[i]);
        else
            orbcsvrow(row, sizeof row, r.p, r.frac, o[i]);
        if (!line(row)) return unwritten("the table");
    }
    // every row written, then why a list ends there
    if (std::fflush(stdout) != 0) return unwritten("the table");
    if (why == orbnone) return 0;
    std::fprintf(stderr, "%sthe L%d family at f %.17g ends after %d orbits: %s", me, r.p, r.frac, n,
                 orbwhy(why));
    if (n > 0 && b == nullptr)
        std::fprintf(stderr, " (the last listed passes %.6g from M%d)", o[n - 1].rmin, o[n - 1].near);
    std::fputs("\n", stderr);
    return status(why);
}

// The orbits asked for, as CSV; a failure or a list cut short said in one line. The exit status.
static int answer(const request &r) {
    const double step = std::isnan(r.step) ? orbstep(r.frac, r.p) : r.step;
    if (!(step < room(r.frac, r.p) - rclose)) {
        char most[40];
        std::snprintf(most, sizeof most, "%.6g", room(r.frac, r.p) - rclose);
        return refuse("--step puts the first orbit past the mass beyond the point: it must be below ",
                      nullptr, most);
    }
    int n = 0, why = orbnone;
    if (!std::isnan(r.x0)) {
        why = orbitsat(r.frac, r.p, r.x0, step, fam, maxcount, n);
        if (n == 0) {
            std::fprintf(stderr, "%sL%d at f %.17g: %s\n", me, r.p, r.frac, orbwhy(why));
            return status(why);
        }
        return r.kind != -1 ? tubeanswer(r, fam[0]) : table(r, fam, nullptr, n, orbnone);
    }
    if (r.bif) {
        family(r.frac, r.p, step, fam, maxcount, n);
        int nb = 0;
        bifurcations(r.frac, fam, n, bif, maxbif, nb);
        return table(r, nullptr, bif, nb, orbnone);
    }
    why = family(r.frac, r.p, step, fam, r.count, n);
    if (n == 0) {
        std::fprintf(stderr, "%sL%d at f %.17g: %s\n", me, r.p, r.frac, orbwhy(why));
        return status(why);
    }
    return table(r, fam, nullptr, n, why);
}

// Whether option opt is among the n seen before it.
static bool twice(const char *const seen[], int n, const char *opt) {
    for (int j = 0; j < n; ++j)
        if (same(seen[j], opt)) return true;
    return false;
}

// Reads the options into r: -1 when they were read, else the exit status (the usage printed, or a refusal).
static int read(int argc, char **argv, request &r) {
    const char *seen[16]; // the options so far: a second value would silently replace the first
    int nseen = 0;
    for (int i = 1; i < argc; ++i) {
        const char *opt = argv[i];
        if (same(opt, "-h") || same(opt, "--help"))
            return line(usage) && std::fflush(stdout) == 0 ? 0 : unwritten("the usage");
        if (twice(seen, nseen, opt)) return refuse("", opt, " is given twice: give each option once");
        if (nseen < 16) seen[nseen++] = opt;
        if (same(opt, "--bifurcations")) { // the one option without a value
            r.bif = true;
            continue;
        }
        const char *val = i + 1 < argc ? argv[++i] : nullptr;
        if (val == nullptr) return refuse("a value is missing after ", opt);
        if (const char *why = take(opt, val, r)) return refuse(why, why == unknown ? opt : val);
    }
    return -1;
}

int main(int argc, char **argv) {
    request r;
    const int st = read(argc, argv, r);
    if (st != -1) return st;
    const int asked = (std::isnan(r.x0) ? 0 : 1) + (r.count > 0 ? 1 : 0) + (r.bif ? 1 : 0);
    if (std::isnan(r.frac) || r.p == 0 || asked != 1)
        return refuse("needs --f, --point and one of --x0, --count and --bifurcations; ", nullptr, usage);
    if (const char *why = tubeclash(r)) return refuse(why);
    return answer(r);
}
