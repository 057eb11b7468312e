// The planar motion of a massless body in the rotating frame, integrated by Dormand and Prince's pair of
// model/dopri.h, and where its path ends.
#include "model/motion.h"
#include "model/dopri.h"
#include "model/force.h"
#include <cmath>

int pathend(double mu, double x, double y) {
    const int m = atmass(mu, x, y);
    if (m != endnone) return m;
    return x * x + y * y < rfar * rfar ? endnone : endfar; // NaN too
}

void release(body &b, double mu, double x, double y, double vx, double vy) {
    b = body{mu, 0, x, y, vx, vy, 1e-3, 0, 0, endnone};
    const bool sane = std::hypot(x, y) < rfar && std::hypot(vx, vy) < rfar; // false for NaN too
    if (!(mu > 0 && mu <= 0.5 && sane)) {
        b.end = endinput;
        return;
    }
    b.end = pathend(mu, x, y);
    if (b.end == endnone) b.c0 = jacobi(b);
}

void advance(body &b, double t1) {
    if (b.end != endnone || !std::isfinite(t1)) return;
    const double mu = b.f;
    const auto d = [mu](const double s[4], double ds[4]) { rates4(mu, s, ds); };
    int end = endnone;
    const auto stop = [mu, &end](const double s[4]) { return (end = pathend(mu, s[0], s[1])) != endnone; };
    double s[4] = {b.x, b.y, b.vx, b.vy}, k[7][4];
    rates4(mu, s, k[0]);
    if (dprun<4>(d, stop, s, k, b.t, t1, b.h, b.n, maxtry) == dpcollapsed) end = endstep;
    b.x = s[0], b.y = s[1], b.vx = s[2], b.vy = s[3];
    b.end = end;
}

double jacobi(const body &b) { return -2 * exactpot(b.f, b.x, b.y) - (b.vx * b.vx + b.vy * b.vy); }

double drift(const body &b) { return jacobi(b) - b.c0; }
