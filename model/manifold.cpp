// The tubes of a Lyapunov orbit. The monodromy matrix of the orbit at its start has, besides the pair at
// 1, an eigenvalue l whose eigenvector leaves the orbit and 1 / l whose eigenvector comes to it; the
// transition matrix carries both along the orbit, and a body set off a little way along one of them, then
// followed forward (unstable) or backward (stable) in time, traces the manifold: the globalisation of W. S.
// Koon, M. W. Lo, J. E. Marsden, S. D. Ross, "Dynamical Systems, the Three-Body Problem and Space Mission
// Design" (2011), ch. 4.
//
// How far off: tubegap = 1e-6 of the separation in position, the same at every mu. A body's distance from
// the orbit grows by |l| a period, l a few thousand for the smallest orbits and tens for the large ones
// (less near where a family turns stable), so from 1e-6 it reaches the size of the neck, 0.1, in ln(1e5) /
// ln l periods: under 2 for the smallest orbits, 3 at l = 50. That is the order of the usual choice, a
// displacement of some 200 km in the Sun-Earth system, 1.3e-6 of its separation (K. C. Howell, B. T.
// Barden, M. W. Lo, "Application of dynamical systems theory to trajectory design for a libration point
// mission", J. Astronaut. Sci. 45 (1997) 161-178). Smaller only lengthens the flights; larger makes the
// set-off state miss the manifold by the second-order terms, gap^2 times the potential's curvature: at
// 1e-6 that is below 1e-10 in C too (the eigenvectors themselves keep C to first order), so every body
// keeps the orbit's C to the integrator's drift, about 1e-10 over a flight.
#include "model/manifold.h"
#include "model/dopri.h"
#include "model/force.h"
#include <algorithm>
#include <cmath>

static const int maxpower = 5000;     // power iterations: each shrinks what is not the eigenvector by 1 / l
static const long maxtries = 1000000; // step attempts of one flight: far more than its time limit takes

bool tubedirs(const double m[4][4], double v[2][4], double &l) {
    double u[4] = {1, 0.5, 0.25, 0.125};
    bool still = false;
    l = 0;
    for (int it = 0; it < maxpower && !still; ++it) {
        double w[4], len = 0;
        for (int i = 0; i < 4; ++i) {
            w[i] = m[i][0] * u[0] + m[i][1] * u[1] + m[i][2] * u[2] + m[i][3] * u[3];
            len += w[i] * w[i];
        }
        l = std::sqrt(len) * (w[0] < 0 ? -1 : 1); // u keeps x >= 0: a negative eigenvalue shows as l < 0
        double moved = 0;
        for (int i = 0; i < 4; ++i) {
            moved = std::max(moved, std::fabs(w[i] / l - u[i]));
            u[i] = w[i] / l;
        }
        still = moved < 1e-14;
    }
    // The orbit is its own mirror image in the x axis run backwards, so M^-1 = G M G with G = diag(1, -1,
    // -1, 1): G u is the eigenvector of 1 / l.
    static const double g[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) v[0][i] = u[i], v[1][i] = g[i] * u[i];
    return still && std::fabs(l) > 1; // NaN too
}

// What the bodies of one tube share: filled by tubeplan.
struct plan {
    double mu;    // mass fraction
    double v[4];  // the eigenvector at the orbit's start
    double sg;    // 1 or -1: the branch's side of the orbit along v
    double dir;   // 1 forward in time (unstable), -1 backward (stable)
    double limit; // the longest flight, in time units
};

// Whether orbit o at mass fraction mu meets the section x = 1 - mu (or cannot be followed round).
static bool meets(double mu, const orbit &o) {
    const double xs = 1 - mu, side = o.x0 - xs;
    const auto d = [mu](const double a[4], double b[4]) { rates4(mu, a, b); };
    const auto across = [xs, side](const double a[4]) { return (a[0] - xs) * side <= 0; };
    double s[4] = {o.x0, 0, 0, o.vy0}, k[7][4], t = 0, h = 1e-3;
    long steps = 0;
    d(s, k[0]);
    return dprun<4>(d, across, s, k, t, o.t, h, steps, maxtries) != dpreached;
}

// The plan of a tube, or why there is none. M2 lies on the +x side of L1 and the -x side of L2, and both
// eigenvectors have x >= 0 at the orbit's start, so the inner branch sets off along +v about L1, -v about
// L2; the stable manifold's branches go with its mirror image's.
static int tubeplan(double mu, int p, const orbit &o, int kind, int branch, int n, plan &pl) {
    const bool ok = mu >= orbfmin && mu <= orbfmax && (p == 1 || p == 2) &&
                    (kind == tubeunstable || kind == tubestable) &&
                    (branch == tubeinner || branch == tubeouter) && n >= 1 && n <= tubemaxpoints;
    if (!ok) return tubeinput;
    double m[4][4], dirs[2][4], l;
    orbit again;
    if (correct(mu, o.x0, o.vy0, again, m) != orbnone || !(std::fabs(again.vy0 - o.vy0) <= 1e-9))
        return tubeorbit;
    if (!tubedirs(m, dirs, l)) return tubeflat;
    if (meets(mu, o)) return tubecross;
    pl.mu = mu;
    std::copy(dirs[kind], dirs[kind] + 4, pl.v);
    pl.sg = (branch == tubeinner ? 1 : -1) * (p == 1 ? 1 : -1);
    pl.dir = kind == tubeunstable ? 1 : -1;
    pl.limit = o.t * (std::log(1 / tubegap) / std::log(std::fabs(l)) + 1);
    return tubeok;
}

// Follows a body from s (its phase on the orbit given) as the plan says, to the section x = 1 - mu or as
// far as it goes.
static void fly(const plan &pl, const double s0[4], double phase, tubepoint &pt) {
    const double mu = pl.mu, xs = 1 - mu, side = s0[0] - xs;
    const auto d = [mu](const double a[4], double b[4]) { rates4(mu, a, b); };
    int why = tubelong;
    const auto stop = [mu, xs, side, &why](const double a[4]) {
        const int e = atmass(mu, a[0], a[1]);
        if (e != atnone)
            why = e == atm1 ? tubem1 : tubem2;
        else if ((a[0] - xs) * side <= 0)
            why = tubecut;
        else if (!(std::fabs(a[0]) <= tubeedge && std::fabs(a[1]) <= tubeedge))
            why = tubeplot;
        return why != tubelong;
    };
    double s[4] = {s0[0], s0[1], s0[2], s0[3]}, k[7][4], t = 0, h = 1e-3;
    long steps = 0;
    d(s, k[0]);
    if (dprun<4>(d, stop, s, k, t, pl.dir * pl.limit, h, steps, maxtries) == dpcollapsed) why = tubestep;
    // onto the section: a step of -(x - xs) / vx each time, shorter than the accepted step it undoes
    for (int i = 0; i < 4 && why == tubecut && s[0] != xs; ++i) {
        const double dt = -(s[0] - xs) / s[2];
        double s1[4];
        dpstep<4>(d, s, dt, k, s1);
        std::copy(s1, s1 + 4, s);
        std::copy(k[6], k[6] + 4, k[0]);
        t += dt;
    }
    pt = tubepoint{s[0], s[1], s[2], s[3], t, phase, why};
}

int tube(double mu, int p, const orbit &o, int kind, int branch, tubepoint out[], int n, double (*start)[4]) {
    plan pl;
    const int r = tubeplan(mu, p, o, kind, branch, n, pl);
    if (r != tubeok) return r;
    // Along the orbit from its start with its transition matrix P: at each phase the body sets off along
    // P v, scaled to tubegap in position.
    double s[20] = {o.x0, 0, 0, o.vy0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto d = [mu](const double a[20], double b[20]) { rates20(mu, a, b); };
    const auto never = [](const double *) { return false; };
    double k[7][20], t = 0, h = 1e-3;
    long steps = 0;
    d(s, k[0]);
    for (int i = 0; i < n; ++i) {
        const double phase = o.t * i / n;
        if (dprun<20>(d, never, s, k, t, phase, h, steps, maxtries) != dpreached) return tubeorbit;
        double u[4];
        for (int c = 0; c < 4; ++c)
            u[c] = s[4 + 4 * c] * pl.v[0] + s[5 + 4 * c] * pl.v[1] + s[6 + 4 * c] * pl.v[2] +
                   s[7 + 4 * c] * pl.v[3];
        const double g = pl.sg * tubegap / std::hypot(u[0], u[1]);
        const double s0[4] = {s[0] + g * u[0], s[1] + g * u[1], s[2] + g * u[2], s[3] + g * u[3]};
        if (start != nullptr) std::copy(s0, s0 + 4, start[i]);
        fly(pl, s0, phase, out[i]);
    }
    return tubeok;
}
