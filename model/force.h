// The equations of motion of a massless body in the rotating frame of mass fraction mu (M1, 1 - mu, at -mu;
// M2, mu, at 1 - mu), alone and with their variational equations, inline so an integrator's stages take
// them without a call.
#pragma once
#include <cmath>

// Time derivative d of s = (x, y, vx, vy); g1 and g2 get each mass's pull over its distance, the terms the
// variational equations reuse.
inline void rates4(double mu, const double s[4], double d[4], double &g1, double &g2) {
    const double x = s[0], y = s[1], dx1 = x + mu, dx2 = x - 1 + mu;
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
// left block is the Hessian of the potential (x^2 + y^2) / 2 + (1 - mu) / r1 + mu / r2.
inline void rates20(double mu, const double s[20], double d[20]) {
    double g1, g2;
    rates4(mu, s, d, g1, g2);
    const double dx1 = s[0] + mu, dx2 = s[0] - 1 + mu, y = s[1];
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
