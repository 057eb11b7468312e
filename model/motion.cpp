// The planar motion of a massless body in the rotating frame, integrated by the embedded Runge-Kutta pair of
// Dormand and Prince, order 5 with an order-4 error estimate (J. R. Dormand, P. J. Prince, "A family of
// embedded Runge-Kutta formulae", J. Comput. Appl. Math. 6 (1980) 19-26), with local extrapolation.
#include "model/motion.h"
#include <algorithm>
#include <cmath>

// allowed error of a step, relative to 1 + the size of each component: what keeps C within 1e-10 over 100
// time units of close passes, where 1e-12 let it drift by 1e-9
static const double tol = 1e-14;
static const double hmin = 1e-12; // a step this short means the path met a singularity

// The tableau: a[i] are the weights of stage i + 1; the last row is also the order-5 solution, so the slope
// at its end is the first slope of the next step.
static const double a[6][6] = {
    {1.0 / 5},
    {3.0 / 40, 9.0 / 40},
    {44.0 / 45, -56.0 / 15, 32.0 / 9},
    {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729},
    {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656},
    {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84},
};
// Order-5 less order-4 weights: the error estimate of a step.
static const double e[7] = {71.0 / 57600,      0,          -71.0 / 16695, 71.0 / 1920,
                            -17253.0 / 339200, 22.0 / 525, -1.0 / 40};

// Time derivative of s = (x, y, vx, vy) in the frame of mass fraction mu.
static void rates(double mu, const double s[4], double d[4]) {
    const double x = s[0], y = s[1], dx1 = x + mu, dx2 = x - 1 + mu;
    const double q1 = dx1 * dx1 + y * y, q2 = dx2 * dx2 + y * y;
    const double g1 = (1 - mu) / (q1 * std::sqrt(q1)), g2 = mu / (q2 * std::sqrt(q2));
    d[0] = s[2];
    d[1] = s[3];
    d[2] = 2 * s[3] + x - g1 * dx1 - g2 * dx2;
    d[3] = -2 * s[2] + y - g1 * y - g2 * y;
}

// One step of size h from s, whose slope is k[0]: the new state in s1 and its slope in k[6]. Returns the
// error over the tolerance (1 is just acceptable); not finite when a stage met a mass.
static double step(double mu, const double s[4], double h, double k[7][4], double s1[4]) {
    for (int i = 0; i < 6; ++i) {
        double w[4];
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int j = 0; j <= i; ++j) sum += a[i][j] * k[j][c];
            w[c] = s[c] + h * sum;
        }
        rates(mu, w, k[i + 1]);
        if (i == 5) std::copy(w, w + 4, s1);
    }
    double acc = 0;
    for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int j = 0; j < 7; ++j) sum += e[j] * k[j][c];
        const double r = h * sum / (tol * (1 + std::max(std::fabs(s[c]), std::fabs(s1[c]))));
        acc += r * r;
    }
    return std::sqrt(acc / 4);
}

int atmass(double frac, double x, double y) {
    if (std::hypot(x + frac, y) < rclose) return endm1;
    if (std::hypot(x - 1 + frac, y) < rclose) return endm2;
    return endnone;
}

// The end of the path if the body is within rclose of a mass or beyond rfar, else endnone.
static int ending(const body &b) {
    const int m = atmass(b.f, b.x, b.y);
    if (m != endnone) return m;
    if (!(std::hypot(b.x, b.y) < rfar)) return endfar;
    return endnone;
}

void release(body &b, double frac, double x, double y, double vx, double vy) {
    b = body{frac, 0, x, y, vx, vy, 1e-3, 0, 0, endnone};
    const bool sane = std::hypot(x, y) < rfar && std::hypot(vx, vy) < rfar; // false for NaN too
    if (!(frac > 0 && frac <= 0.5 && sane)) {
        b.end = endinput;
        return;
    }
    b.end = ending(b);
    if (b.end == endnone) b.c0 = jacobi(b);
}

void advance(body &b, double t1) {
    if (b.end != endnone || !std::isfinite(t1)) return;
    const double dir = t1 > b.t ? 1 : -1;
    double s[4] = {b.x, b.y, b.vx, b.vy}, s1[4], k[7][4];
    rates(b.f, s, k[0]);
    bool rejected = false;
    for (int n = 0; n < maxtry && b.t != t1; ++n) {
        const double left = (t1 - b.t) * dir;
        const bool last = b.h >= left; // the step that lands on t1 exactly
        const double h = last ? left : b.h;
        const double err = step(b.f, s, dir * h, k, s1);
        if (!(err <= 1)) { // NaN too: a stage landed on a mass
            // the usual factor 0.9 err^(-1/5) of an order-4 estimate, no less than 0.2
            b.h = h * (err < HUGE_VAL ? std::max(0.2, 0.9 * std::pow(err, -0.2)) : 0.2);
            rejected = true;
            if (b.h < hmin) {
                b.end = endstep;
                return;
            }
            continue;
        }
        const double fac = err > 0 ? 0.9 * std::pow(err, -0.2) : 5;
        const double hnext = h * std::min(rejected ? 1.0 : 5.0, fac);
        b.h = last ? std::min(b.h, hnext) : hnext; // a short last step does not shrink the next call's
        b.t = last ? t1 : b.t + dir * h;
        b.x = s1[0], b.y = s1[1], b.vx = s1[2], b.vy = s1[3];
        ++b.n;
        rejected = false;
        std::copy(s1, s1 + 4, s);
        std::copy(k[6], k[6] + 4, k[0]);
        b.end = ending(b);
        if (b.end != endnone) return;
    }
}

double exactpot(double frac, double x, double y) {
    const double r1 = std::hypot(x + frac, y), r2 = std::hypot(x - 1 + frac, y);
    return -(1 - frac) / r1 - frac / r2 - (x * x + y * y) / 2;
}

double jacobi(const body &b) { return -2 * exactpot(b.f, b.x, b.y) - (b.vx * b.vx + b.vy * b.vy); }

double drift(const body &b) { return jacobi(b) - b.c0; }
