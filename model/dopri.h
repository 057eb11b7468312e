// The embedded Runge-Kutta pair of Dormand and Prince, order 5 with an order-4 error estimate (J. R. Dormand,
// P. J. Prince, "A family of embedded Runge-Kutta formulae", J. Comput. Appl. Math. 6 (1980) 19-26), with
// local extrapolation and step size control, for any number of values: a moving body (4) and a body with
// its transition matrix (20) run on it. Templates, so the derivative is inlined into the stages.
#pragma once
#include <algorithm>
#include <cmath>

// allowed error of a step, relative to 1 + the size of each component: what keeps C within 1e-10 over 100
// time units of close passes, where 1e-12 let it drift by 1e-9
constexpr double dptol = 1e-14;
constexpr double dphmin = 1e-12; // a step this short means the path met a singularity

// The tableau: dpa[i] are the weights of stage i + 1; the last row is also the order-5 solution, so the
// slope at its end is the first slope of the next step.
inline constexpr double dpa[6][6] = {
    {1.0 / 5},
    {3.0 / 40, 9.0 / 40},
    {44.0 / 45, -56.0 / 15, 32.0 / 9},
    {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729},
    {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656},
    {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84},
};
// Order-5 less order-4 weights: the error estimate of a step.
inline constexpr double dpe[7] = {71.0 / 57600,      0,          -71.0 / 16695, 71.0 / 1920,
                                  -17253.0 / 339200, 22.0 / 525, -1.0 / 40};

// One step of size h from s, whose slope is k[0], for the derivative rates(s, d): the new state in s1 and
// its slope in k[6]. Returns the square of the error over the tolerance (1 is just acceptable), the square
// so no root is taken; not finite when a stage met a singularity. The error is that of the first ne
// components: values carried along (ne < n) follow the steps the others chose, and leave them as they
// would be without. Each stage written out, so only the tableau's nonzero weights cost anything.
template <int n, int ne = n, class Rates>
inline double dpstep(const Rates &rates, const double s[n], double h, double k[7][n], double s1[n]) {
    const auto &a = dpa;
    double p[n];
    for (int c = 0; c < n; ++c) p[c] = s[c] + h * (a[0][0] * k[0][c]);
    rates(p, k[1]);
    for (int c = 0; c < n; ++c) p[c] = s[c] + h * (a[1][0] * k[0][c] + a[1][1] * k[1][c]);
    rates(p, k[2]);
    for (int c = 0; c < n; ++c) p[c] = s[c] + h * (a[2][0] * k[0][c] + a[2][1] * k[1][c] + a[2][2] * k[2][c]);
    rates(p, k[3]);
    for (int c = 0; c < n; ++c)
        p[c] = s[c] + h * (a[3][0] * k[0][c] + a[3][1] * k[1][c] + a[3][2] * k[2][c] + a[3][3] * k[3][c]);
    rates(p, k[4]);
    for (int c = 0; c < n; ++c)
        p[c] = s[c] + h * (a[4][0] * k[0][c] + a[4][1] * k[1][c] + a[4][2] * k[2][c] + a[4][3] * k[3][c] +
                           a[4][4] * k[4][c]);
    rates(p, k[5]);
    for (int c = 0; c < n; ++c) // a[5][1] is 0
        s1[c] = s[c] + h * (a[5][0] * k[0][c] + a[5][2] * k[2][c] + a[5][3] * k[3][c] + a[5][4] * k[4][c] +
                            a[5][5] * k[5][c]);
    rates(s1, k[6]);
    double acc = 0;
    for (int c = 0; c < ne; ++c) { // dpe[1] is 0
        const double sum = dpe[0] * k[0][c] + dpe[2] * k[2][c] + dpe[3] * k[3][c] + dpe[4] * k[4][c] +
                           dpe[5] * k[5][c] + dpe[6] * k[6][c];
        const double r = h * sum / (dptol * (1 + std::max(std::fabs(s[c]), std::fabs(s1[c]))));
        acc += r * r;
    }
    return acc / ne;
}

// The factor on a rejected step of error e2 (squared, over the tolerance): the usual 0.9 err^(-1/5) of an
// order-4 estimate, no less than 0.2 (and 0.2 when a stage met a singularity).
inline double dpshrink(double e2) { return e2 < HUGE_VAL ? std::max(0.2, 0.9 * std::pow(e2, -0.1)) : 0.2; }

// The factor on the next step after an accepted one: the same, at most 5, but only when the error is below
// half the tolerance; above it the factor is within 10 % of 1, not worth a power each step; below
// (0.9 / 5)^10 it is 5 in any case.
inline double dpgrow(double e2) {
    if (e2 >= 0.25) return 1;
    return e2 > 3.5e-8 ? std::min(5.0, 0.9 * std::pow(e2, -0.1)) : 5;
}

// Why dprun returned.
enum { dpreached = 0, dpstopped = 1, dpcollapsed = 2, dptired = 3 };

// Moves s (with time t, slope k[0] at s, next step size h > 0) toward t1, forward or backward, by accepted
// steps, calling stop(s) after each; returns dpreached at t == t1, dpstopped when stop said true,
// dpcollapsed when the step size fell below dphmin, dptired after that many attempts (tries). steps counts
// the accepted ones; the error is that of the first ne components, as in dpstep.
template <int n, int ne = n, class Rates, class Stop>
inline int dprun(const Rates &rates, const Stop &stop, double s[n], double k[7][n], double &t, double t1,
                 double &h, long &steps, int tries) {
    const double dir = t1 > t ? 1 : -1;
    double s1[n];
    bool rejected = false;
    for (int i = 0; i < tries; ++i) {
        if (t == t1) return dpreached;
        const double left = (t1 - t) * dir;
        const bool last = h >= left; // the step that lands on t1 exactly
        const double hs = last ? left : h;
        const double e2 = dpstep<n, ne>(rates, s, dir * hs, k, s1);
        if (!(e2 <= 1)) { // NaN too: a stage landed on a singularity
            h = hs * dpshrink(e2);
            rejected = true;
            if (h < dphmin) return dpcollapsed;
            continue;
        }
        const double hnext = hs * (rejected ? 1 : dpgrow(e2));
        h = last ? std::min(h, hnext) : hnext; // a short last step does not shrink the next call's
        t = last ? t1 : t + dir * hs;
        ++steps;
        rejected = false;
        std::copy(s1, s1 + n, s);
        std::copy(k[6], k[6] + n, k[0]);
        if (stop(s)) return dpstopped;
    }
    return t == t1 ? dpreached : dptired;
}
