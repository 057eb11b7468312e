// The equations of motion of a massless body in the rotating frame of mass fraction mu (M1, 1 - mu, at -mu;
// M2, mu, at 1 - mu), inline so an integrator's stages take them without a call.
#pragma once
#include <cmath>

// Time derivative d of s = (x, y, vx, vy).
inline void rates4(double mu, const double s[4], double d[4]) {
    const double x = s[0], y = s[1], dx1 = x + mu, dx2 = x - 1 + mu;
    const double q1 = dx1 * dx1 + y * y, q2 = dx2 * dx2 + y * y;
    const double g1 = (1 - mu) / (q1 * std::sqrt(q1)), g2 = mu / (q2 * std::sqrt(q2));
    d[0] = s[2];
    d[1] = s[3];
    d[2] = 2 * s[3] + x - g1 * dx1 - g2 * dx2;
    d[3] = -2 * s[2] + y - g1 * y - g2 * y;
}
