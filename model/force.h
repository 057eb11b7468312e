// The unsoftened model of the two masses in the frame that rotates with them, for mass fraction mu: where
// the masses sit (M1, 1 - mu, at -mu; M2, mu, at 1 - mu), the potential a body's Jacobi constant is made
// of, which mass a point is at, and the equations of motion, alone and with their variational equations.
// Inline, so an integrator's stages take them without a call. The plot's softened potential is
// model/potential.h's.
#pragma once
#include <cmath>

inline double xm1(double mu) { return -mu; }    // x of M1
inline double xm2(double mu) { return 1 - mu; } // x of M2

// x less the x of M1 and of M2, as every unsoftened figure takes them: (x - 1) + mu rounds otherwise than
// x - xm2(mu), and the orbits' published digits were made with the first.
inline double dm1(double mu, double x) { return x + mu; }
inline double dm2(double mu, double x) { return x - 1 + mu; }

constexpr double rclose = 1e-3; // a path ends this near a mass: well inside a pixel (1/180), far from 0

enum { atnone = 0, atm1 = 1, atm2 = 2 }; // which mass a point is at

// The mass within rclose of (x, y): atm1 or atm2, else atnone. Squares, not roots: a path asks after
// every step.
inline int atmass(double mu, double x, double y) {
    const double d1 = dm1(mu, x), d2 = dm2(mu, x), y2 = y * y;
    if (d1 * d1 + y2 < rclose * rclose) return atm1;
    if (d2 * d2 + y2 < rclose * rclose) return atm2;
    return atnone;
}

// The effective potential U = -(1 - mu)/r1 - mu/r2 - (x^2 + y^2)/2 at (x, y), unsoftened. Not finite on a
// mass itself.
inline double exactpot(double mu, double x, double y) {
    const double r1 = std::hypot(dm1(mu, x), y), r2 = std::hypot(dm2(mu, x), y);
    return -(1 - mu) / r1 - mu / r2 - (x * x + y * y) / 2;
}

// Time derivative d of s = (x, y, vx, vy); g1 and g2 get each mass's pull over its distance, the terms the
// variational equations reuse.
inline void rates4(double mu, const double s[4], double d[4], double &g1, double &g2) {
    const double x = s[0], y = s[1], dx1 = dm1(mu, x), dx2 = dm2(mu, x);
    const double q1 = dx1 * dx1 + y * y, q2 = dx2 * dx2 + y * y;
    g1 = (1 - mu) / (q1 * std::sqrt(q1)), g2 = mu / (q2 * std::sqrt(q2));
    d[0] = s[2];
    d[1] = s[3];
    d[2] = 2 * s[3] + x - g1 * dx1 - g2 * dx2;
    d[3] = -2 * s[2] + y - g1 * y - g2 * y;
}

inline void rates4(double mu, const double s[4], double d[4]) {
    double g1, g2;
    rates4(mu, s, d, g1, g2);
}

// The same for s = (x, y, vx, vy) followed by the transition matrix P, row by row (s[4 + 4 i + j] is the
// derivative of component i by start component j): P grows by the Jacobian of the motion, whose lower
// left block is the Hessian of the potential (x^2 + y^2) / 2 + (1 - mu) / r1 + mu / r2; g1 and g2 as in
// rates4.
inline void rates20(double mu, const double s[20], double d[20], double &g1, double &g2) {
    rates4(mu, s, d, g1, g2);
    const double dx1 = dm1(mu, s[0]), dx2 = dm2(mu, s[0]), y = s[1];
    const double h1 = 3 * g1 / (dx1 * dx1 + y * y), h2 = 3 * g2 / (dx2 * dx2 + y * y);
    const double uxx = 1 - g1 - g2 + h1 * dx1 * dx1 + h2 * dx2 * dx2;
    const double uyy = 1 - g1 - g2 + (h1 + h2) * y * y;
    const double uxy = (h1 * dx1 + h2 * dx2) * y;
    const double *p = s + 4;
    double *dp = d + 4;
    for (int j = 0; j < 4; ++j) {
        dp[j] = p[8 + j];
        dp[4 + j] = p[12 + j];
        dp[8 + j] = uxx * p[j] + uxy * p[4 + j] + 2 * p[12 + j];
        dp[12 + j] = uxy * p[j] + uyy * p[4 + j] - 2 * p[8 + j];
    }
}

inline void rates20(double mu, const double s[20], double d[20]) {
    double g1, g2;
    rates20(mu, s, d, g1, g2);
}

// The same for s of rates20 followed by the transition matrix of the motion across the plane, z'' = -(g1 +
// g2) z along the planar path: s[20], s[21] are z started from (z, z') = (1, 0) and (0, 1), s[22], s[23]
// their z'.
inline void rates24(double mu, const double s[24], double d[24]) {
    double g1, g2;
    rates20(mu, s, d, g1, g2);
    const double g = g1 + g2;
    d[20] = s[22], d[21] = s[23];
    d[22] = -g * s[20], d[23] = -g * s[21];
}
